// Every output page is one side of the landscape sheet with the expected two
// pages on the expected halves, fitted, centred and upright (turned with -r
// on every second side), the halves past the document's end empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

struct layout_case {
    int page_count;
    document_options document;
    std::vector<std::string> options;
    const char* what;
};

void PrintTo(const layout_case& c, std::ostream* os)
{
    *os << c.page_count << " pages, " << c.what << ",";
    for (const std::string& option : c.options) {
        *os << " " << option;
    }
}

struct sheet_size {
    double width;
    double height;
};

sheet_size sheet_for(const std::vector<std::string>& options)
{
    return has(options, "A3") ? sheet_size{1190.551, 841.89} : sheet_size{841.89, 595.276};
}

// The options that choose the printing order, as bogenlauf takes them too.
std::vector<std::string> order_options(const std::vector<std::string>& options)
{
    std::vector<std::string> order;
    std::copy_if(options.begin(), options.end(), std::back_inserter(order),
                 [](const std::string& option) { return option == "-w" || option == "-d"; });
    return order;
}

// -r turns the whole second pass, in duplex every inside side.
bool turned(const std::vector<std::string>& options, std::size_t output, std::size_t side)
{
    return has(options, "-r") && (has(options, "-d") ? side % 2 == 1 : output == 1);
}

void expect_half(const half_reading& half, int wanted, int page_count, turn orientation, const std::string& where)
{
    EXPECT_TRUE(half.stray_words.empty()) << where << ": stray words, the first \"" << half.stray_words.front()
                                          << "\"";
    if (wanted > page_count) {
        EXPECT_EQ(half.page, 0) << where << ": should be blank";
        return;
    }
    EXPECT_EQ(half.page, wanted) << where;
    EXPECT_EQ(turn_name(half.orientation), std::string(turn_name(orientation))) << where << ", page " << wanted;
    EXPECT_TRUE(half.placed) << where << ": page " << wanted << " not fitted and centred, scale " << half.scale;
}

class layout : public ::testing::TestWithParam<layout_case> {};

TEST_P(layout, every_side_shows_its_pages_fitted_and_upright)
{
    const layout_case& c = GetParam();
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, c.page_count, c.document);
    std::vector<std::string> arguments = c.options;
    arguments.push_back(document);
    const program_result run = run_bogenlauf_pdf(arguments);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> names = output_names("doc-heft", c.options);
    std::vector<std::string> files = names;
    files.emplace_back("doc.pdf");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(folder.contents(), files);

    const std::vector<shown_page> shown = read_pdf(document);
    const std::vector<std::vector<pages>> table = table_sides(booklet_size_for(c.page_count), order_options(c.options));
    ASSERT_EQ(table.size(), names.size());
    const sheet_size sheet = sheet_for(c.options);
    for (std::size_t output = 0; output < names.size(); ++output) {
        const std::vector<shown_page> sides = read_pdf(folder.path(names[output]));
        ASSERT_EQ(sides.size(), table[output].size()) << names[output];
        for (std::size_t at = 0; at < sides.size(); ++at) {
            const std::string where = names[output] + " side " + std::to_string(at + 1);
            EXPECT_NEAR(sides[at].width, sheet.width, 0.5) << where;
            EXPECT_NEAR(sides[at].height, sheet.height, 0.5) << where;
            // A side turned as a whole shows its left page on the right.
            const bool upside_down = turned(c.options, output, at);
            const turn wanted = upside_down ? turn::upside_down : turn::upright;
            const pages& listed = table[output][at];
            const side_reading read = read_side(sides[at], shown);
            expect_half(read.left, upside_down ? listed.right : listed.left, c.page_count, wanted, where + " left");
            expect_half(read.right, upside_down ? listed.left : listed.right, c.page_count, wanted, where + " right");
        }
    }
}

const document_options mixed_sizes{{a4, a5, letter}, {}, {}};
const document_options all_kinds{{a4, a5, letter}, {{2, 90}, {9, 270}}, {3, 7}};
const document_options inherited_from_page_tree = [] {
    document_options options{{a5}, {{1, 90}}, {}};
    options.inherited = true;
    return options;
}();

INSTANTIATE_TEST_SUITE_P(page_counts, layout, ::testing::Values(
    layout_case{1, {}, {}, "A4"},
    layout_case{2, {}, {}, "A4"},
    layout_case{3, {}, {"-d"}, "A4"},
    layout_case{4, {}, {}, "A4"},
    layout_case{5, {}, {"-d"}, "A4"},
    layout_case{10, {}, {}, "A4"},
    layout_case{13, {}, {"-w"}, "A4"},
    layout_case{30, {}, {"-d"}, "A4"},
    layout_case{64, {}, {}, "A4"}));

INSTANTIATE_TEST_SUITE_P(page_kinds, layout, ::testing::Values(
    layout_case{5, {{a5}, {}, {}}, {}, "A5"},
    layout_case{5, {{letter}, {}, {}}, {}, "Letter"},
    layout_case{6, mixed_sizes, {}, "A4, A5 and Letter in turn"},
    layout_case{6, {{a4}, {{1, 90}, {4, 90}}, {}}, {}, "pages 1 and 4 with /Rotate 90"},
    layout_case{6, {{a5, a4}, {{1, 180}, {2, 270}, {3, -90}, {4, 450}}, {}}, {}, "/Rotate 180, 270, -90, 450"},
    layout_case{6, {{a4}, {}, {2, 5}}, {}, "pages 2 and 5 with a crop box"},
    layout_case{6, {{a5}, {{3, 90}}, {3}}, {}, "A5, page 3 turned and cropped"},
    layout_case{6, inherited_from_page_tree, {}, "A5 turned, size, turn and resources from the page tree"},
    layout_case{7, inherited_from_page_tree, {"-d"}, "A5 turned, size, turn and resources from the page tree"}));

INSTANTIATE_TEST_SUITE_P(options, layout, ::testing::Values(
    layout_case{13, all_kinds, {}, "every kind of page"},
    layout_case{13, all_kinds, {"-w"}, "every kind of page"},
    layout_case{13, all_kinds, {"-d"}, "every kind of page"},
    layout_case{13, all_kinds, {"-r"}, "every kind of page"},
    layout_case{13, all_kinds, {"-w", "-r"}, "every kind of page"},
    layout_case{13, all_kinds, {"-d", "-r"}, "every kind of page"},
    layout_case{13, all_kinds, {"-b", "A3"}, "every kind of page"},
    layout_case{13, all_kinds, {"-d", "-r", "-b", "A3"}, "every kind of page"}));

} // namespace
} // namespace bogenlauf::testing
