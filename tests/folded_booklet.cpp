#include "folded_booklet.hpp"

#include <gtest/gtest.h>

namespace bogenlauf::testing {

std::vector<int> reading_order(const stack& sheets)
{
    const std::size_t count = sheets.size();
    auto outside = [&](std::size_t n) { return sheets[count - 1 - n].up; };
    auto inside = [&](std::size_t n) { return sheets[count - 1 - n].down; };
    std::vector<int> order;
    for (std::size_t n = 0; n < count; ++n) { // the front half, each sheet's right-hand outside then left-hand inside
        order.push_back(outside(n) ? outside(n)->right : 0);
        order.push_back(inside(n) ? inside(n)->left : 0);
    }
    for (std::size_t n = count; n-- > 0;) { // the back half, from the centre spread out
        order.push_back(inside(n) ? inside(n)->right : 0);
        order.push_back(outside(n) ? outside(n)->left : 0);
    }
    return order;
}

void expect_booklet(const stack& sheets, int booklet_size, const std::string& how, int last_printed)
{
    std::vector<int> wanted(static_cast<std::size_t>(booklet_size));
    for (int page = 1; page <= booklet_size; ++page) {
        wanted[static_cast<std::size_t>(page - 1)] = page <= last_printed ? page : 0;
    }
    ASSERT_EQ(sheets.size() * 4, wanted.size()) << how << " " << booklet_size;
    EXPECT_EQ(reading_order(sheets), wanted) << how << ": the folded stack of " << booklet_size
                                             << " pages, as it lies, is no booklet";
}

} // namespace bogenlauf::testing
