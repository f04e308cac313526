// The imposed files carry exactly the pages that bogenlauf's tables list,
// in their order, for every booklet size up to 200 and each printing mode
// that the tables have; for the output the tables do not assume, with the
// last pass the other way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

constexpr int largest_booklet = 200;
// The orders for the other output are the tables' orders with one pass
// reversed: a few sizes show that.
constexpr int largest_booklet_of_other_outputs = 48;

// The halves of each side in turn, 0 for a blank.
std::vector<int> halves_listed(const std::vector<pages>& sides, int page_count)
{
    std::vector<int> halves;
    for (const pages& side : sides) {
        for (const int page : {side.left, side.right}) {
            halves.push_back(page <= page_count ? page : 0);
        }
    }
    return halves;
}

TEST(printing_order, imposed_files_carry_the_pages_of_the_tables)
{
    scratch_folder folder;
    const std::string prefix = folder.path("heft");
    const std::vector<std::vector<std::string>> table_modes = {{}, {"-w"}, {"-d", "--bedruckt-oben"}};
    const std::vector<std::vector<std::string>> other_outputs = {{"--bedruckt-oben"}, {"-w", "--bedruckt-oben"}, {"-d"}};
    for (int booklet_size = 4; booklet_size <= largest_booklet; booklet_size += 4) {
        // From none to three blank pages at the end, in turn.
        const int page_count = booklet_size - booklet_size / 4 % 4;
        const std::string document = folder.path("doc" + std::to_string(page_count) + ".pdf");
        make_document(document, page_count);
        const std::vector<shown_page> shown = read_pdf(document);
        std::vector<std::vector<std::string>> modes = table_modes;
        if (booklet_size <= largest_booklet_of_other_outputs) {
            modes.insert(modes.end(), other_outputs.begin(), other_outputs.end());
        }
        for (const std::vector<std::string>& mode : modes) {
            std::vector<std::string> arguments = mode;
            arguments.insert(arguments.end(), {"-o", prefix, document});
            ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0) << page_count << " pages";
            const std::vector<std::vector<pages>> expected = expected_sides(booklet_size, mode);
            const std::vector<std::string> names = output_names(prefix, mode);
            ASSERT_EQ(expected.size(), names.size());
            for (std::size_t output = 0; output < names.size(); ++output) {
                std::string mode_name;
                for (const std::string& option : mode) {
                    mode_name += " " + option;
                }
                EXPECT_EQ(pages_shown(names[output], shown), halves_listed(expected[output], page_count))
                    << page_count << " pages," << (mode.empty() ? " two passes" : mode_name) << ", file "
                    << output + 1;
            }
        }
    }
}

} // namespace
} // namespace bogenlauf::testing
