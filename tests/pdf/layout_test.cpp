// Every output page is one side of the landscape sheet with the expected two
// pages on the expected halves, fitted, centred and upright (turned with -r
// on every second side), the blank halves empty; with creep compensation
// each page moved towards the fold by its share.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

// One document, the options it is imposed with and the order in which its pages should appear. The
// test works out the rest, such as sheet size and file names, from the options.
struct layout_case {
    int page_count;
    document_options document;
    std::vector<std::string> options;
    const char* what;
    // The document page on each page of the booklet, 0 for a blank one;
    // none for the pages in order and blank ones after them.
    std::vector<int> in_booklet = {};
};

// Gives the document page for each booklet page, with 0 for blank. Five pages fill a booklet of
// eight and give 1, 2, 3, 4, 5, 0, 0, 0. The length matters too, since the expected sides are
// worked out from it.
std::vector<int> booklet_of(const layout_case& c)
{
    if (!c.in_booklet.empty()) {
        return c.in_booklet;
    }
    std::vector<int> pages(static_cast<std::size_t>(booklet_size_for(c.page_count)), 0);
    for (int page = 1; page <= c.page_count; ++page) {
        // Pages count from 1 and the vector from 0.
        pages[static_cast<std::size_t>(page - 1)] = page;
    }
    return pages;
}

void PrintTo(const layout_case& c, std::ostream* os)
{
    *os << c.page_count << " pages, " << c.what << ",";
    for (const std::string& option : c.options) {
        *os << " " << option;
    }
}

// In PDF points, 72 to the inch.
struct sheet_size {
    double width;
    double height;
};

// Landscape sheets: 841.89 by 595.276 points are 297 by 210 mm, and A3 is 420 by 297 mm. Without
// A3 among the options the sheet is A4.
sheet_size sheet_for(const std::vector<std::string>& options)
{
    return has(options, "A3") ? sheet_size{1190.551, 841.89} : sheet_size{841.89, 595.276};
}

// -r turns the whole second pass, in duplex every inside side.
bool turned(const std::vector<std::string>& options, std::size_t output, std::size_t side)
{
    // Outputs and sides count from 0 here. With -d and -r the sides 1, 3, 5 of the one file are
    // turned; with -r alone, all sides of the second file and none of the first.
    return has(options, "-r") && (has(options, "-d") ? side % 2 == 1 : output == 1);
}

void expect_half(const half_reading& half, int wanted, turn orientation, const std::string& where)
{
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(half.stray_words.empty()) << where << ": stray words, the first \"" << half.stray_words.front()
                                          << "\"";
    if (wanted == 0) {
        // A blank half has neither direction nor placement, so the checks below do not apply to
        // it.
        EXPECT_EQ(half.page, 0) << where << ": should be blank";
        return;
    }
    EXPECT_EQ(half.page, wanted) << where;
    // Compared as text, so a failure shows the names of the two directions instead of numbers.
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
    // Success is not enough: a sound document must not bring a warning either.
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> names = output_names("doc-heft", c.options);
    // A sorted copy for the comparison with the folder. The order of names itself must stay,
    // because each name belongs to the row of the table at the same index.
    std::vector<std::string> files = names;
    files.emplace_back("doc.pdf");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(folder.contents(), files);

    const std::vector<shown_page> shown = read_pdf(document);
    const std::vector<int> booklet = booklet_of(c);
    const std::vector<std::vector<pages>> table = expected_sides(static_cast<int>(booklet.size()), c.options);
    // Ends the test at once, because the loops below index the table by file and by side; the same
    // goes for the number of sides.
    ASSERT_EQ(table.size(), names.size());
    const sheet_size sheet = sheet_for(c.options);
    for (std::size_t output = 0; output < names.size(); ++output) {
        const std::vector<shown_page> sides = read_pdf(folder.path(names[output]));
        ASSERT_EQ(sides.size(), table[output].size()) << names[output];
        for (std::size_t at = 0; at < sides.size(); ++at) {
            const std::string where = names[output] + " side " + std::to_string(at + 1);
            EXPECT_NEAR(sides[at].width, sheet.width, 0.5) << where;
            EXPECT_NEAR(sides[at].height, sheet.height, 0.5) << where;
            // A side turned as a whole, or read from the right, shows its
            // left page on the right.
            const bool upside_down = turned(c.options, output, at);
            const turn wanted = upside_down ? turn::upside_down : turn::upright;
            const pages& listed = table[output][at];
            // The table speaks of booklet pages from 1; the lookup turns them into document pages,
            // or 0 where the half stays blank.
            int left = booklet[static_cast<std::size_t>(listed.left - 1)];
            int right = booklet[static_cast<std::size_t>(listed.right - 1)];
            // Swaps if exactly one of the two holds. An outer side with 8 on the left and 1 on the
            // right becomes 1 and 8 when read from the right; turned as well, it is 8 and 1 again.
            if (upside_down != has(c.options, "--rechts-nach-links")) {
                std::swap(left, right);
            }
            const side_reading read = read_side(sides[at], shown);
            expect_half(read.left, left, wanted, where + " left");
            expect_half(read.right, right, wanted, where + " right");
        }
    }
}

const document_options mixed_sizes{{a4, a5, letter}, {}, {}};
// Sizes taken in turn, then pages with their /Rotate, then pages with a crop box. The thirteen
// pages it is used with below reach past page 9, so each of these comes into play.
const document_options all_kinds{{a4, a5, letter}, {{2, 90}, {9, 270}}, {3, 7}};
// The lambda allows a member to be set after the others and the object still to be const.
const document_options inherited_from_page_tree = [] {
    document_options options{{a5}, {{1, 90}}, {}};
    options.inherited = true;
    return options;
}();

// Counts around the multiples of four: 1 to 3 leave blanks on a single sheet, 4 fills it, 5 begins
// a second, and 13 and 30 leave blanks in longer booklets.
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

// /Rotate counts modulo 360, so -90 has to look like 270 and 450 like 90.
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

// Thirteen pages leave three blank ones in a booklet of sixteen, so each combination of options is
// tried with blank halves as well.
INSTANTIATE_TEST_SUITE_P(options, layout, ::testing::Values(
    layout_case{13, all_kinds, {}, "every kind of page"},
    layout_case{13, all_kinds, {"-w"}, "every kind of page"},
    layout_case{13, all_kinds, {"-d"}, "every kind of page"},
    layout_case{13, all_kinds, {"-r"}, "every kind of page"},
    layout_case{13, all_kinds, {"-w", "-r"}, "every kind of page"},
    layout_case{13, all_kinds, {"-d", "-r"}, "every kind of page"},
    layout_case{13, all_kinds, {"-b", "A3"}, "every kind of page"},
    layout_case{13, all_kinds, {"-d", "-r", "-b", "A3"}, "every kind of page"},
    layout_case{13, all_kinds, {"--bedruckt-oben"}, "every kind of page"},
    layout_case{13, all_kinds, {"-w", "-r", "--bedruckt-oben"}, "every kind of page"},
    layout_case{13, all_kinds, {"-d", "--bedruckt-oben"}, "every kind of page"}));

// The lists give document pages in booklet order. With --rueckseite the blanks of 10 pages come
// before the last, which stays on page 12. Two end leaves are four blank pages after page 1 and
// four after page 7: 1 + 4 + 6 + 4 = 15, and one more fills the sixteen.
INSTANTIATE_TEST_SUITE_P(booklets, layout, ::testing::Values(
    layout_case{10, {}, {"--rueckseite"}, "the last page stays last", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10}},
    layout_case{8, {}, {"--rueckseite"}, "no blank page", {}},
    layout_case{10, {}, {"--rechts-nach-links"}, "read from the right", {}},
    layout_case{10, {}, {"--seiten=3-5,z,1"}, "a page list", {3, 4, 5, 10, 1, 0, 0, 0}},
    layout_case{13, all_kinds, {"--seiten", "2-12", "--rueckseite", "--rechts-nach-links", "-d", "-r", "-b", "A3"},
                "everything at once", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12}},
    layout_case{7, {}, {"--vorsatz=2", "-d"}, "end leaves", {1, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0}}));

// A sheet folded more than once: the side divided into its cells, each
// page fitted and centred in its own, every page of the document once and
// the cells past its end blank. Which way each page stands and where it
// lands once folded, the printed booklet's tests tell.
struct folded_layout_case {
    // Passed on as written; QUART in capitals must work like quart.
    const char* folding;
    // Cells across one side of the sheet, and below it the cells down.
    int columns;
    int rows;
    int page_count;
    std::vector<std::string> options;
};

TEST(layout, a_sheet_folded_more_than_once_shows_each_page_fitted_in_its_cell)
{
    // Shared by all cases: each writes doc.pdf anew and may replace the heft files of the one
    // before, so a case has to read its output before the next one runs.
    scratch_folder folder;
    for (const folded_layout_case& c : {
             folded_layout_case{"quart", 2, 2, 13, {}},
             folded_layout_case{"oktav", 4, 2, 13, {"-d", "-r"}},
             folded_layout_case{"sedez", 4, 4, 40, {"-b", "A3", "--rechts-nach-links"}},
             folded_layout_case{"QUART", 2, 2, 8, {"-w", "-l", "2"}},
         }) {
        const std::string document = folder.path("doc.pdf");
        make_document(document, c.page_count, all_kinds);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {std::string("--falzung=") + c.folding, "-o", folder.path("heft"), document});
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const std::vector<shown_page> shown = read_pdf(document);
        const sheet_size sheet = sheet_for(c.options);
        std::vector<int> pages;
        for (const std::string& name : output_names(folder.path("heft"), c.options)) {
            for (const shown_page& side : read_pdf(name)) {
                EXPECT_NEAR(side.width, sheet.width, 0.5) << c.folding;
                for (const half_reading& cell : read_cells(side, shown, c.columns, c.rows)) {
                    EXPECT_TRUE(cell.stray_words.empty()) << c.folding << ": stray words on page " << cell.page;
                    // A blank cell has nothing to place, so only cells with a page are checked for
                    // it.
                    EXPECT_TRUE(cell.page == 0 || cell.placed)
                        << c.folding << ": page " << cell.page << " not fitted and centred in its cell";
                    pages.push_back(cell.page);
                }
            }
        }
        std::sort(pages.begin(), pages.end());
        // Both sides of a sheet together: 8 pages for quart, 16 for oktav, 32 for sedez.
        const int per_sheet = 2 * c.columns * c.rows;
        // Rounds up to whole sheets: 13 pages in quart give (13 + 7) / 8 * 8 = 16 cells.
        std::vector<int> wanted(static_cast<std::size_t>((c.page_count + per_sheet - 1) / per_sheet * per_sheet), 0);
        // Fills the last 13 of the 16 with 1 to 13 and leaves three zeros in front, just as the
        // sorted pages must look. A page that is missing or shown twice breaks the equality.
        std::iota(wanted.end() - c.page_count, wanted.end(), 1);
        EXPECT_EQ(pages, wanted) << c.folding << ", " << c.page_count << " pages";
    }
}

// The creep compensation as a ruler shows it: each page's outer edge moved
// towards the fold by the creep times its sheet's place in its signature
// (0 outermost, 1 innermost); a page that would cross the fold scaled down
// until it just reaches it, the others kept at their size, all of them
// still centred between top and bottom.
struct creep_case {
    // The creep and the thickness are kept apart because they grow differently: the creep is
    // shared out over the signature, the thickness added once for each sheet around.
    std::vector<std::string> options;
    double creep;     // in millimetres
    int signature;    // sheets per signature
    std::string said; // the creep in the printing steps
    double thickness = 0; // of the paper, in millimetres: one more for each sheet around
};

TEST(layout, moves_each_page_towards_the_fold_by_its_share_of_the_creep)
{
    constexpr double tolerance = 0.2 * 72 / 25.4; // 0.2 mm
    // Fills six sheets exactly, and signatures of 1, 2, 3 or 6 sheets divide them evenly, so no
    // half is blank and each can be measured.
    constexpr int page_count = 24;
    // Narrow pages keep a wide margin; A4 pages fill their half exactly.
    const page_size narrow{300, 841.89};
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, page_count, {{narrow, a4}, {}, {}});
    const std::vector<shown_page> shown = read_pdf(document);
    for (const creep_case& c : {
             creep_case{{"--versatz=3", "-l", "3"}, 3, 3, "innersten um 3 mm."},
             creep_case{{"--versatz=10", "-d", "-r"}, 10, 6, "innersten um 10 mm."},
             creep_case{{"--versatz", "2,5", "-l", "1", "--rechts-nach-links"}, 2.5, 1, "innersten um 2,5 mm."},
             creep_case{{"--versatz", "0.5", "-l", "2"}, 0.5, 2, "innersten um 0,5 mm."},
             // The innermost of 3 sheets has 2 around it: 2 x 0.3 mm.
             creep_case{{"--papierdicke=0,3", "-l", "3"}, 0, 3, "Lage von 3 Bogen um 0,6 mm.", 0.3},
             // 6 sheets, one signature: 1 mm + 5 x 0.2 mm.
             creep_case{{"--papierdicke", "0.2", "--versatz=1", "-l", "auto", "-d"}, 1, 6, "Lage von 6 Bogen um 2 mm.", 0.2},
         }) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(document);
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        // Counts the scaled pages over all files of a run, for comparison with the number the
        // program names at the end.
        int reduced = 0;
        for (const std::string& name : output_names("doc-heft", c.options)) {
            for (const shown_page& side : read_pdf(folder.path(name))) {
                const double half_width = side.width / 2;
                const side_reading read = read_side(side, shown);
                for (const auto& [half, on_left] : {std::pair{read.left, true}, std::pair{read.right, false}}) {
                    ASSERT_NE(half.page, 0);
                    // The page's place in its own signature, from 1. With three sheets a signature
                    // has 12 pages, so page 13 is 1 again.
                    const int in_signature = (half.page - 1) % (4 * c.signature) + 1;
                    // Counts from the nearer end of the signature, two pages to a leaf. Of 12
                    // pages, 1 and 12 lie on sheet 0, 3 and 10 on sheet 1, 5 and 8 on sheet 2, the
                    // innermost.
                    const int sheet = std::min(in_signature - 1, 4 * c.signature - in_signature) / 2;
                    // A signature of one sheet has no inner sheet to move, and the formula would
                    // divide by zero; --versatz must then have no effect.
                    const double share = c.signature == 1 ? 0 : static_cast<double>(sheet) / (c.signature - 1);
                    // Millimetres to points. For 1 mm of creep and 0.2 mm of paper, the innermost
                    // of 6 sheets moves by 1 + 5 x 0.2 = 2 mm, about 5.7 points.
                    const double shift = (c.creep * share + c.thickness * sheet) * 72 / 25.4;

                    const shown_page& original = shown[static_cast<std::size_t>(half.page - 1)];
                    const double fitted = std::min(half_width / original.width, side.height / original.height);
                    const double margin = (half_width - fitted * original.width) / 2;
                    const double width = half.scale * original.width;
                    // Both edges are measured from the outer edge of their own half, the right
                    // half mirrored. One set of formulas then serves both: a larger value is
                    // nearer the fold, and the fold is at half_width.
                    const double outer = on_left ? half.middle.x - width / 2 : side.width - half.middle.x - width / 2;
                    const double inner = on_left ? half.middle.x + width / 2 : side.width - half.middle.x + width / 2;
                    const std::string where = name + ", page " + std::to_string(half.page);
                    // Holds for scaled pages too: the outer edge moves by the full share, and only
                    // the inner one is held back at the fold.
                    EXPECT_NEAR(outer, margin + shift, tolerance) << where;
                    EXPECT_LE(inner, half_width + tolerance) << where << " crosses the fold";
                    EXPECT_NEAR(half.middle.y, side.height / 2, tolerance) << where;
                    // A thousandth of leeway keeps rounding from counting as scaling. In
                    // signatures of three sheets the A4 pages on the two inner sheets are scaled,
                    // four in each signature and eight in all; the narrow ones keep their size.
                    if (half.scale < fitted * (1 - 1e-3)) {
                        EXPECT_NEAR(inner, half_width, tolerance) << where << " is scaled down more than it needs";
                        ++reduced;
                    } else {
                        EXPECT_NEAR(half.scale, fitted, 1e-3) << where;
                    }
                }
            }
        }
        // The printing steps mention smaller pages exactly when there are some. With one sheet per
        // signature nothing moves, so the sentence must be absent.
        EXPECT_EQ(run.out.find(" Seiten dafuer etwas kleiner gesetzt") != std::string::npos, reduced > 0) << run.out;
        if (reduced > 0) {
            EXPECT_NE(run.out.find("sind " + std::to_string(reduced) + " Seiten dafuer"), std::string::npos) << run.out;
        }
    }
}

// Folded more than once, each page moves from the middle of its cell
// towards the edge it is bound at, whichever way it stands there, by its
// sheet's share of the creep.
TEST(layout, moves_each_page_of_a_sheet_folded_more_than_once_towards_its_bound_edge)
{
    constexpr double tolerance = 0.2 * 72 / 25.4; // 0.2 mm
    // Leaves margin on both sides within the cell, so a page can move without being scaled and its
    // middle shows the whole shift.
    const page_size narrow{300, 841.89};
    scratch_folder folder;
    struct folded_creep_case {
        std::vector<std::string> options;
        int columns;
        int rows;
        int sheets_per_signature;
        double creep;
        bool right_to_left;
    };
    for (const folded_creep_case& c : {
             folded_creep_case{{"--falzung=quart", "-l", "3", "--versatz=3"}, 2, 2, 3, 3, false},
             folded_creep_case{{"--falzung=oktav", "-l", "2", "--versatz=2", "--rechts-nach-links"}, 4, 2, 2, 2, true},
         }) {
        const int per_sheet = 2 * c.columns * c.rows;
        const int per_signature = per_sheet * c.sheets_per_signature;
        const std::string document = folder.path("doc.pdf");
        // Two full signatures, 48 pages for quart and 64 for oktav, so no cell is blank and the
        // second signature shows that the count begins again.
        make_document(document, 2 * per_signature, {{narrow}, {}, {}});
        const std::vector<shown_page> shown = read_pdf(document);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-o", folder.path("heft"), document});
        ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0);
        for (const std::string& name : output_names(folder.path("heft"), c.options)) {
            for (const shown_page& side : read_pdf(name)) {
                const std::vector<half_reading> cells = read_cells(side, shown, c.columns, c.rows);
                for (std::size_t at = 0; at < cells.size(); ++at) {
                    const half_reading& cell = cells[at];
                    const int in_signature = (cell.page - 1) % per_signature + 1;
                    // Half of per_sheet is the number of pages on one side, or on one quarter of
                    // the way through the signature's two ends. With 24 pages in quart, 1 to 4 and
                    // 21 to 24 are on sheet 0, and 9 to 16 on sheet 2, the innermost.
                    const int sheet = std::min(in_signature - 1, per_signature - in_signature) / (per_sheet / 2);
                    // The middle one of three sheets moves by 3 x 1 / 2 = 1.5 mm. Both cases have
                    // more than one sheet per signature, so the divisor is not zero.
                    const double shift = c.creep * sheet / (c.sheets_per_signature - 1) * 72 / 25.4;
                    // The page's own left edge as seen, y downwards.
                    const point left = cell.orientation == turn::upright       ? point{-1, 0}
                                       : cell.orientation == turn::top_right   ? point{0, -1}
                                       : cell.orientation == turn::upside_down ? point{1, 0}
                                                                               : point{0, 1};
                    // Odd pages are bound at their left edge and move towards it, even ones
                    // towards their right. Reading from the right swaps the two.
                    const double towards = (cell.page % 2 == 1) != c.right_to_left ? 1 : -1;
                    // Cells are listed row by row: with four columns, index 5 is column 1 of row
                    // 1, and its middle lies at 1.5 quarters of the width.
                    const double middle_x = (static_cast<double>(at % static_cast<std::size_t>(c.columns)) + 0.5) *
                                            side.width / c.columns;
                    const double middle_y = (static_cast<double>(at / static_cast<std::size_t>(c.columns)) + 0.5) *
                                            side.height / c.rows;
                    const std::string where = name + ", page " + std::to_string(cell.page);
                    // The shift follows the page's own left edge, so a page standing sideways
                    // moves up or down the sheet and its other coordinate stays in the middle.
                    EXPECT_NEAR(cell.middle.x, middle_x + towards * shift * left.x, tolerance) << where;
                    EXPECT_NEAR(cell.middle.y, middle_y + towards * shift * left.y, tolerance) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace bogenlauf::testing
