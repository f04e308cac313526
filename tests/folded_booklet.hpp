// A printed stack of sheets, folded in the middle and read as a booklet.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bogenlauf::testing {

struct pages {
    int left;
    int right;
};

struct sheet {
    std::optional<pages> up;
    std::optional<pages> down;
};

using stack = std::vector<sheet>; // front() lies at the bottom

// Reads the stack as a booklet as it lies: folded with the top sheet
// outermost and its upper face outside. Returns the pages in reading order
// (0 for a side or half never printed).
std::vector<int> reading_order(const stack& sheets);

// Expects the folded stack, as it lies in the output tray, to give the pages
// 1 to `booklet_size` in order, those past `last_printed` blank: the help
// screen says that the sheets come out in booklet order, to be folded as
// they lie.
void expect_booklet(const stack& sheets, int booklet_size, const std::string& how, int last_printed);
inline void expect_booklet(const stack& sheets, int booklet_size, const std::string& how)
{
    expect_booklet(sheets, booklet_size, how, booklet_size);
}

} // namespace bogenlauf::testing
