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

// The options given to both programs alike: the tables' own modes, and
// those of the output the tables do not assume.
class printing_order : public ::testing::TestWithParam<std::vector<std::string>> {};

bool has_other_output(const std::vector<std::string>& mode)
{
    return (has(mode, "--bedruckt-oben") && !has(mode, "-d")) || (has(mode, "-d") && !has(mode, "--bedruckt-oben"));
}

TEST_P(printing_order, imposed_files_carry_the_pages_of_the_tables)
{
    const std::vector<std::string>& mode = GetParam();
    const int largest = has_other_output(mode) ? largest_booklet_of_other_outputs : largest_booklet;
    scratch_folder folder;
    const std::string prefix = folder.path("heft");
    for (int booklet_size = 4; booklet_size <= largest; booklet_size += 4) {
        // From none to three blank pages at the end, in turn.
        const int page_count = booklet_size - booklet_size / 4 % 4;
        const std::string document = folder.path("doc" + std::to_string(page_count) + ".pdf");
        make_document(document, page_count);
        const std::vector<shown_page> shown = read_pdf(document);
        std::vector<std::string> arguments = mode;
        arguments.insert(arguments.end(), {"-o", prefix, document});
        ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0) << page_count << " pages";
        const std::vector<std::vector<pages>> expected = expected_sides(booklet_size, mode);
        const std::vector<std::string> names = output_names(prefix, mode);
        ASSERT_EQ(expected.size(), names.size());
        for (std::size_t output = 0; output < names.size(); ++output) {
            EXPECT_EQ(pages_shown(names[output], shown), halves_listed(expected[output], page_count))
                << page_count << " pages, file " << output + 1;
        }
    }
}

std::string mode_name(const ::testing::TestParamInfo<std::vector<std::string>>& mode)
{
    std::string name;
    for (const std::string& option : mode.param) {
        for (const char letter : option) {
            if (letter != '-') {
                name += letter;
            }
        }
        name += '_';
    }
    return name.empty() ? std::string("two_passes") : name.substr(0, name.size() - 1);
}

// Each mode a test of its own, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(every_mode, printing_order,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"-w"},
                                           std::vector<std::string>{"-d", "--bedruckt-oben"},
                                           std::vector<std::string>{"--bedruckt-oben"},
                                           std::vector<std::string>{"-w", "--bedruckt-oben"},
                                           std::vector<std::string>{"-d"}),
                         mode_name);

} // namespace
} // namespace bogenlauf::testing
