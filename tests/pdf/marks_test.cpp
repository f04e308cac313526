// The marks beside the pages, read back as poppler renders the sheets: a
// sheet with marks differs from the same sheet without them only beside its
// pages, and there where the layout needs each mark; the collation marks of
// consecutive signatures step down the spine without overlapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "booklet/folding.hpp"
#include "booklet/layouts.hpp"
#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

// At 72 dots per inch a pixel is a point.
constexpr double dots_per_inch = 72;
// An inch is 25.4 mm or 72 points, so a millimetre is about 2.83 points. At the resolution above
// the same figure counts pixels, which lets regions in points be compared with pixel positions
// directly.
constexpr double millimetre = 72 / 25.4;

// Pages that leave room above and below them in their half, and pages
// that leave room beside them, at the fold.
constexpr page_size landscape{595.276, 419.528};
// On an A4 sheet lying on its side a half is 420.9 by 595.3 points. The landscape page is fitted
// by its width and leaves about 149 points above and below; this one is fitted by its height,
// becomes 212 points wide and leaves about 104 points on either side.
constexpr page_size narrow{300, 841.89};

// Where a mark is looked for on a side, in points from its top left.
struct region {
    double left;
    double top;
    double right;
    double bottom;

    // Left and top belong to the region, right and bottom do not, so regions that share an edge
    // never both claim a pixel.
    [[nodiscard]] bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What a case asks of the program and, beside it, what the test expects of the result. The
// expectations are not read from the options, so a change to the options of a case needs the
// matching change in its other fields.
struct marks_case {
    const char* what;
    std::vector<std::string> options; // besides the document
    page_size pages;
    int signature_sheets;
    bool folds;             // at the ends of the fold, on every outside
    bool collation;         // on the spine of each signature's outermost sheet, outside
    // Zero means no stations; otherwise there must be at least two, as the distance between them
    // is divided by one less than their number.
    int stations;           // on the spine of each signature's innermost sheet, inside
    double station_margin;  // in millimetres from head and foot
};

// GoogleTest finds this by the type of its argument and names the case in its messages with it,
// instead of dumping the bytes of the struct.
void PrintTo(const marks_case& c, std::ostream* os)
{
    *os << c.what;
}

// The page in its half as it is placed without marks: fitted and centred.
region page_on_half(const shown_page& side, const page_size& page, bool left_half)
{
    const double half = side.width / 2;
    // The smaller of the two ratios keeps the whole page inside the half. The test relies on this
    // being the program's own placing, so it holds only for pages that marks have not made
    // smaller.
    const double scale = std::min(half / page.width, side.height / page.height);
    const double left = (left_half ? 0 : half) + (half - scale * page.width) / 2;
    const double top = (side.height - scale * page.height) / 2;
    return {left, top, left + scale * page.width, top + scale * page.height};
}

// Where the marks of the case belong on a side.
std::vector<region> marks_expected(const marks_case& c, const shown_page& side, bool outside, int sheet_in_signature)
{
    const double spine = side.width / 2;
    // Fold marks are looked for within 7 mm, 19.8 points, of head and foot. The collation region
    // below begins where theirs ends, so a mark of one kind cannot pass for the other.
    const double edge = 7 * millimetre;
    std::vector<region> expected;
    if (c.folds && outside) {
        expected.push_back({spine - 2, 0, spine + 2, edge});
        expected.push_back({spine - 2, side.height - edge, spine + 2, side.height});
    }
    if (c.collation && outside && sheet_in_signature == 0) {
        // The whole length of the spine between the fold marks is allowed here, because the
        // block's height depends on the signature; the test of the steps down the spine checks
        // where exactly it stands.
        expected.push_back({spine - 2 * millimetre, edge, spine + 2 * millimetre, side.height - edge});
    }
    // Sheets count from 0 at the outside of the signature, so the innermost is the last. In a
    // signature of one sheet it is the outermost too, which then has the collation mark outside
    // and the stations inside.
    if (c.stations > 0 && !outside && sheet_in_signature == c.signature_sheets - 1) {
        const double margin = c.station_margin * millimetre;
        // The first and the last station lie on the margins and the others are spread evenly
        // between. Three stations 15 mm from the ends of a side 210 mm high are (210 - 30) / 2 =
        // 90 mm apart, at 15, 105 and 195 mm.
        const double between = (side.height - 2 * margin) / (c.stations - 1);
        for (int station = 0; station < c.stations; ++station) {
            const double y = margin + station * between;
            expected.push_back({spine - millimetre, y - millimetre, spine + millimetre, y + millimetre});
        }
    }
    return expected;
}

// The instances of this fixture run under the prefix each_mark, which keeps them apart from the
// plain tests that also use the name marks.
class marks : public ::testing::TestWithParam<marks_case> {};

// Imposes the same document twice, with and without marks, and compares the rendered sides pixel
// by pixel. Whatever differs must be a mark: it may not lie on a page, must lie in an expected
// region, and every expected region must hold at least one such pixel.
TEST_P(marks, differ_from_the_sheets_without_them_only_beside_the_pages_where_the_layout_needs_them)
{
    const marks_case& c = GetParam();
    // Sixteen pages fill signatures of 1, 2 or 4 sheets without blanks, so each half has a page
    // number from which the sheet can be worked out.
    constexpr int page_count = 16;
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, page_count, {{c.pages}, {}, {}});
    const std::vector<shown_page> shown = read_pdf(document);
    // The same options without those of the marks.
    std::vector<std::string> plain_options{"-l", std::to_string(c.signature_sheets), "-o", folder.path("ohne")};
    // Options such as -d, -r and -b A3 must stay, or the two outputs would differ in more than the
    // marks. The marks' options carry their values after an equals sign, so dropping one element
    // drops the value with it.
    std::copy_if(c.options.begin(), c.options.end(), std::back_inserter(plain_options),
                 [](const std::string& option) { return option.rfind("--marken", 0) != 0 && option.rfind("--heftung", 0) != 0; });
    std::vector<std::string> marked_options = c.options;
    marked_options.insert(marked_options.end(), {"-l", std::to_string(c.signature_sheets), "-o", folder.path("mit")});
    for (std::vector<std::string>* options : {&plain_options, &marked_options}) {
        options->push_back(document);
        const program_result run = run_bogenlauf_pdf(*options);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // Had the marks made a page smaller, its drawing would have moved and its own pixels would
        // count as marks in the comparison.
        EXPECT_EQ(run.out.find("kleiner gesetzt"), std::string::npos) << "no page needs to be smaller:\n" << run.out;
    }

    const std::vector<std::string> plain_names = output_names(folder.path("ohne"), plain_options);
    const std::vector<std::string> marked_names = output_names(folder.path("mit"), marked_options);
    const int signature_pages = 4 * c.signature_sheets;
    int marks_seen = 0;
    for (std::size_t output = 0; output < marked_names.size(); ++output) {
        const std::vector<shown_page> sides = read_pdf(marked_names[output]);
        // Which pages lie on a side is read from the output without marks, so that the marks have
        // no part in finding the signature and sheet.
        const std::vector<side_reading> read = read_sides(plain_names[output], shown);
        for (std::size_t at = 0; at < sides.size(); ++at) {
            const shown_page& side = sides[at];
            // A single output holds outsides and insides in turn, beginning with an outside; with
            // two outputs the first holds the outsides.
            const bool outside = marked_names.size() == 1 ? at % 2 == 0 : output == 0;
            // Counts the page from 1 within its signature; the distance to the nearer end of the
            // signature, halved, is the sheet. With 4 sheets, page 16 gives min(15, 0) / 2 = 0,
            // the outermost, and page 8 gives min(7, 8) / 2 = 3, the innermost.
            const int in_signature = (read[at].left.page - 1) % signature_pages + 1;
            const int sheet = std::min(in_signature - 1, signature_pages - in_signature) / 2;
            const std::vector<region> pages{page_on_half(side, c.pages, true), page_on_half(side, c.pages, false)};
            const std::vector<region> expected = marks_expected(c, side, outside, sheet);
            const int number = static_cast<int>(at) + 1;
            const grey_picture plain = rendered_page(plain_names[output], number, dots_per_inch);
            const grey_picture marked = rendered_page(marked_names[output], number, dots_per_inch);
            ASSERT_EQ(plain.width, marked.width);
            std::vector<int> found(expected.size(), 0);
            const std::string where = marked_names[output] + ", side " + std::to_string(number);
            int stray = 0;
            for (int y = 0; y < marked.height; ++y) {
                for (int x = 0; x < marked.width; ++x) {
                    // Smaller differences in grey are passed over, so that slight changes in the
                    // rendering do not count as marks.
                    if (std::abs(plain.at(x, y) - marked.at(x, y)) < 64) {
                        continue;
                    }
                    for (const region& page : pages) {
                        EXPECT_FALSE(page.holds(x, y)) << where << ": a mark on a page at " << x << ", " << y;
                    }
                    bool expected_here = false;
                    for (std::size_t mark = 0; mark < expected.size(); ++mark) {
                        if (expected[mark].holds(x, y)) {
                            ++found[mark];
                            expected_here = true;
                        }
                    }
                    // Strays are counted and reported once for the side, rather than with a
                    // message for each pixel.
                    stray += expected_here ? 0 : 1;
                }
            }
            EXPECT_EQ(stray, 0) << where << ": marks where the layout needs none";
            for (std::size_t mark = 0; mark < expected.size(); ++mark) {
                EXPECT_GT(found[mark], 0) << where << ": mark " << mark << " missing";
            }
            marks_seen += static_cast<int>(expected.size());
        }
    }
    // Without this a case whose fields describe no marks at all would pass just by finding none.
    EXPECT_GT(marks_seen, 0);
}

// The fold cases use the landscape pages, which leave the ends of the fold free, and the spine
// cases the narrow ones, which leave the fold itself free. Where the options do not give the
// number or margin of the stations, the figures are those expected by default: 3 on A4, 4 on A3,
// 15 mm from the ends.
INSTANTIATE_TEST_SUITE_P(each_mark, marks, ::testing::Values(
    marks_case{"folds, two passes", {"--marken=falz"}, landscape, 4, true, false, 0, 0},
    marks_case{"folds, duplex turned", {"--marken=falz", "-d", "-r"}, landscape, 2, true, false, 0, 0},
    marks_case{"collation", {"--marken=lage"}, narrow, 1, false, true, 0, 0},
    marks_case{"collation, duplex", {"--marken=lage", "-d"}, narrow, 2, false, true, 0, 0},
    marks_case{"sewing on A4", {"--marken=heftung"}, narrow, 2, false, false, 3, 15},
    marks_case{"sewing on A3", {"--marken=heftung", "-b", "A3"}, narrow, 4, false, false, 4, 15},
    marks_case{"sewing, duplex turned", {"--heftung=5", "--heftung-rand=30", "-d", "-r"}, narrow, 2, false, false, 5,
               30},
    marks_case{"collation and sewing", {"--marken=lage,heftung", "--heftung=2"}, narrow, 1, false, true, 2, 15}));

// The block of each signature and the number after it, from the head of the
// spine down.
struct collation_mark {
    int signature;
    double block_top;
    double block_bottom;
    box number;
};

// Each signature is a single sheet, so the file of outsides has one side for each, with its block
// and number. Both are measured on the spine and then compared from one signature to the next.
TEST(marks, step_down_the_spine_from_one_signature_to_the_next_without_overlapping)
{
    constexpr int signatures = 6;
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 4 * signatures, {{narrow}, {}, {}});
    const std::vector<shown_page> shown = read_pdf(document);
    const program_result run = run_bogenlauf_pdf({"--marken=lage", "-l", "1", document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("Marken: Lagenmarken.\n"), std::string::npos) << run.out;

    const std::string outsides = folder.path("doc-heft-1.pdf");
    const std::vector<shown_page> sides = read_pdf(outsides);
    const std::vector<side_reading> read = read_sides(outsides, shown);
    std::vector<collation_mark> found;
    for (std::size_t at = 0; at < sides.size(); ++at) {
        const shown_page& side = sides[at];
        // The narrow pages keep clear of this column of pixels, so what is dark in it belongs to
        // the collation mark.
        const int spine = static_cast<int>(side.width / 2);
        const grey_picture picture = rendered_page(outsides, static_cast<int>(at) + 1, dots_per_inch);
        int top = 0;
        // The first dark run from the head is the block; the number below it is not reached, as
        // the second loop stops at the first light pixel. On a spine without a block both ends
        // come to the picture's height, and the height of zero fails below.
        while (top < picture.height && picture.at(spine, top) > 128) {
            ++top;
        }
        int bottom = top;
        while (bottom < picture.height && picture.at(spine, bottom) <= 128) {
            ++bottom;
        }
        // The right half of an outside shows the first page of its signature: pages 1, 5 and 9
        // give signatures 1, 2 and 3.
        const int signature = (read[at].right.page - 1) / 4 + 1;
        std::vector<word> numbers;
        // Only words centred within 3 points of the spine are taken, which leaves out the text of
        // the pages, about 104 points away.
        std::copy_if(side.words.begin(), side.words.end(), std::back_inserter(numbers),
                     [&](const word& each) { return std::abs(each.bounds.centre().x - side.width / 2) < 3; });
        ASSERT_EQ(numbers.size(), 1U) << "side " << at + 1;
        EXPECT_EQ(numbers.front().text, std::to_string(signature)) << "side " << at + 1;
        found.push_back({signature, static_cast<double>(top), static_cast<double>(bottom), numbers.front().bounds});
    }
    // The comparison with the mark before needs the order of the signatures, whatever order the
    // sides have in the file.
    std::sort(found.begin(), found.end(),
              [](const collation_mark& one, const collation_mark& other) { return one.signature < other.signature; });
    // This must stop the test when nothing was found, as front() below needs an element.
    ASSERT_EQ(found.size(), static_cast<std::size_t>(signatures));
    EXPECT_GE(found.front().block_top, 7 * millimetre - 1) << "clear of the fold's marks at the head";
    for (std::size_t at = 0; at < found.size(); ++at) {
        const collation_mark& mark = found[at];
        // 3 mm are 8.5 points; the tolerance allows for the block's ends falling between whole
        // pixels.
        EXPECT_NEAR(mark.block_bottom - mark.block_top, 3 * millimetre, 1.5) << "signature " << mark.signature;
        EXPECT_LE(mark.block_bottom, mark.number.y_min) << "signature " << mark.signature << ": its number follows";
        // The gap is measured from the foot of the previous number, not of its block, so the
        // number too must be clear of the next mark.
        if (at > 0) {
            EXPECT_LT(found[at - 1].number.y_max, mark.block_top) << "signature " << mark.signature;
        }
    }
}

// Pages that lie on their side in a half that stands upright are smaller
// than their cell: cut to their size, each gets crop marks at the corners of
// its fore-edge, continuing the edges outwards, and is scaled down just
// enough to leave them room within its half.
TEST(marks, continue_the_edges_of_pages_smaller_than_their_cells_beyond_their_corners)
{
    // Eight pages fill two sheets, so no half is blank and the page number less one is a valid
    // index below.
    constexpr int page_count = 8;
    constexpr double gap = 1 * millimetre;
    constexpr double length = 4 * millimetre;
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    document_options sideways{{a4}, {}, {}};
    for (int page = 1; page <= page_count; ++page) {
        sideways.rotations[page] = 90;
    }
    make_document(document, page_count, sideways);
    const std::vector<shown_page> shown = read_pdf(document);
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {"--marken=schnitt"}, {"--marken=schnitt", "-d", "-r"}, {"--marken=schnitt", "--rechts-nach-links"}}) {
        std::vector<std::string> arguments = options;
        arguments.push_back(document);
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        for (const std::string& name : output_names("doc-heft", options)) {
            const std::string path = folder.path(name);
            const std::vector<shown_page> sides = read_pdf(path);
            const std::vector<side_reading> read = read_sides(path, shown);
            for (std::size_t at = 0; at < sides.size(); ++at) {
                const shown_page& side = sides[at];
                const double half_width = side.width / 2;
                const grey_picture picture = rendered_page(path, static_cast<int>(at) + 1, dots_per_inch);
                std::vector<region> pages;
                std::vector<region> ticks;
                for (const auto& [half, on_left] : {std::pair{read[at].left, true}, std::pair{read[at].right, false}}) {
                    const shown_page& original = shown[static_cast<std::size_t>(half.page - 1)];
                    // The page gives up the gap and the mark's length on one side only, at the
                    // fore-edge. A4 on its side, 841.9 points wide, in a half of 420.9 gets (420.9
                    // - 14.2) / 841.9 = 0.483 instead of 0.5. The height does not limit it, so the
                    // marks above and below need no further reduction.
                    const double fitted = std::min((half_width - gap - length) / original.width,
                                                   side.height / original.height);
                    EXPECT_NEAR(half.scale, fitted, 1e-3) << name << ", page " << half.page;
                    const double width = half.scale * original.width;
                    const double height = half.scale * original.height;
                    const region page{half.middle.x - width / 2, half.middle.y - height / 2, half.middle.x + width / 2,
                                      half.middle.y + height / 2};
                    // A point more on every side takes in the blurred edge of the page's own
                    // drawing, which would otherwise count as stray.
                    pages.push_back({page.left - 1, page.top - 1, page.right + 1, page.bottom + 1});
                    // The fore-edge is the outer one: left on the left half, right on the right
                    // half. Marks run outwards from it, hence the sign, and none are expected at
                    // the fold.
                    const double fore = on_left ? page.left : page.right;
                    const double out = on_left ? -1 : 1;
                    const double near_end = fore + out * gap;
                    const double far_end = fore + out * (gap + length);
                    // A pixel either side for the rounding to whole pixels.
                    for (const double edge : {page.top, page.bottom}) {
                        // min and max put the ends in order, since on the left half the far end
                        // has the smaller x.
                        ticks.push_back({std::min(near_end, far_end) - 1, edge - 2, std::max(near_end, far_end) + 1,
                                         edge + 2});
                    }
                    // These two continue the fore-edge itself, above and below the page. With the
                    // two sideways ones that makes four marks for a page and eight for a side.
                    ticks.push_back({fore - 2, page.top - gap - length - 1, fore + 2, page.top - gap + 1});
                    ticks.push_back({fore - 2, page.bottom + gap - 1, fore + 2, page.bottom + gap + length + 1});
                }
                std::vector<int> found(ticks.size(), 0);
                int stray = 0;
                for (int y = 0; y < picture.height; ++y) {
                    for (int x = 0; x < picture.width; ++x) {
                        const bool on_a_page = std::any_of(pages.begin(), pages.end(),
                                                           [&](const region& page) { return page.holds(x, y); });
                        // There is no output without marks to compare with here, so whatever is
                        // not nearly white outside the pages is taken for a mark.
                        if (picture.at(x, y) > 192 || on_a_page) {
                            continue;
                        }
                        bool expected = false;
                        for (std::size_t tick = 0; tick < ticks.size(); ++tick) {
                            if (ticks[tick].holds(x, y)) {
                                ++found[tick];
                                expected = true;
                            }
                        }
                        stray += expected ? 0 : 1;
                    }
                }
                const std::string where = name + ", side " + std::to_string(at + 1);
                EXPECT_EQ(stray, 0) << where << ": marks beside the pages that are no crop marks";
                for (std::size_t tick = 0; tick < ticks.size(); ++tick) {
                    EXPECT_GT(found[tick], 0) << where << ": crop mark " << tick << " missing";
                }
            }
        }
    }
}

// The marks read the plan's lines and folding, not the fold of today's
// booklets: one sheet of blank pages is drawn for each folding scheme and
// each layout by tests/pdf/draw_marks, and its sides show the lines' ends
// where they meet the sheet's edges, dashed where the sheet is folded and
// solid where it is cut, and, folded in signatures, the collation block and
// sewing stations on the spine, the stations on the side with the middle
// pages of the signature: the inside of a sheet folded once, the outside of
// one folded more often.
struct scheme_case {
    // Not only a label: it is handed to draw_marks to choose the scheme, so it must be a name that
    // program knows and must fit the lines beside it.
    const char* name;
    std::vector<sheet_line> lines;
    bool sewn_outside;
    int stations; // none where nothing is folded in signatures
};

void PrintTo(const scheme_case& c, std::ostream* os)
{
    *os << c.name;
}

class marks_of_schemes : public ::testing::TestWithParam<scheme_case> {};

// The dark pixels of a side, each as x and y.
std::vector<std::pair<int, int>> dark_pixels(const grey_picture& picture)
{
    std::vector<std::pair<int, int>> dark;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) < 160) {
                dark.emplace_back(x, y);
            }
        }
    }
    return dark;
}

// Groups of dark pixels that touch one another.
int groups_of(std::vector<std::pair<int, int>> dark)
{
    // Takes any pixel left, then removes whatever touches it, diagonally too, and whatever touches
    // those, until the group is used up. Of (5, 5), (6, 6) and (9, 9) the first two form one group
    // and the last another, so the result is 2. The list is taken by value because it is emptied
    // on the way.
    int groups = 0;
    while (!dark.empty()) {
        ++groups;
        std::vector<std::pair<int, int>> reached{dark.back()};
        dark.pop_back();
        while (!reached.empty()) {
            // Copied, not referred to: the element is removed in the next line, and the vector may
            // move when more are added.
            const auto [x, y] = reached.back();
            reached.pop_back();
            for (auto at = dark.begin(); at != dark.end();) {
                if (std::abs(at->first - x) <= 1 && std::abs(at->second - y) <= 1) {
                    reached.push_back(*at);
                    at = dark.erase(at);
                } else {
                    ++at;
                }
            }
        }
    }
    return groups;
}

// Draws the scheme three times, with fold and cut marks, with collation marks and with sewing
// stations, so that each picture holds one kind and any dark pixel in it can be judged by that
// kind's rule.
TEST_P(marks_of_schemes, lie_on_the_lines_of_its_folds_and_on_its_spine)
{
    const scheme_case& c = GetParam();
    const std::vector<sheet_line>& lines = c.lines;
    // The A4 sheet in points; its picture is rounded to whole pixels.
    const double width = 841.89;
    const double height = 595.276;
    scratch_folder folder;
    // The sheet's sides; a side the layout leaves unprinted is blank.
    const auto drawn = [&](const std::string& marks) {
        const std::string path = folder.path(marks + ".pdf");
        const program_result run = run_child(program_of_this_build(BOGENLAUF_DRAW_MARKS_PROGRAM, "draw_marks"),
                                             {path, c.name, marks});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        std::vector<grey_picture> sides{rendered_page(path, 1, dots_per_inch)};
        sides.push_back(read_pdf(path).size() > 1 ? rendered_page(path, 2, dots_per_inch)
                                                  : grey_picture{sides[0].width, sides[0].height,
                                                                 std::vector<unsigned char>(sides[0].levels.size(), 255)});
        return sides;
    };
    const auto near_a_spine = [&](bool outside, int x, int y) {
        return std::any_of(lines.begin(), lines.end(), [&](const sheet_line& line) {
            // The inside is seen from behind, which mirrors left and right: a vertical line at
            // 0.25 of the width shows at 0.75. Horizontal lines keep their height.
            const double position = line.vertical && !outside ? 1 - line.position : line.position;
            const double at = position * (line.vertical ? width : height);
            return !line.cut && std::abs((line.vertical ? x : y) - at) <= 2 * millimetre;
        });
    };

    const std::vector<grey_picture> folds = drawn("falz,schnitt");
    const grey_picture& outside = folds[0];
    EXPECT_TRUE(dark_pixels(folds[1]).empty()) << "fold and cut lines on the inside";
    for (const sheet_line& line : lines) {
        // Positions are fractions of the sheet's width or height. The fold in the middle is at
        // 420.9 points, cut off to pixel 420.
        const int at = static_cast<int>(line.position * (line.vertical ? width : height));
        const int length = static_cast<int>(line.vertical ? height : width);
        // An end within the sheet has no mark of its own: the marks beside
        // the lines' ends at the edges are all there is, as found below.
        for (const auto& [from, reaches_the_edge] : {std::pair{static_cast<int>(2 * millimetre) + 1, line.from == 0},
                                                     std::pair{length - static_cast<int>(6 * millimetre) + 1,
                                                               line.to == 1}}) {
            if (!reaches_the_edge) {
                continue;
            }
            int dark = 0;
            // The stretch sampled lies between 2 and 6 mm from the edge: at the near end the 10
            // pixels from 6 to 15, at the far end of the 595 pixels high sheet those from 579 to
            // 588.
            const int along = static_cast<int>(4 * millimetre) - 1;
            for (int step = 0; step < along; ++step) {
                const int x = line.vertical ? at : from + step;
                const int y = line.vertical ? from + step : at;
                // The line may fall between two pixels across it.
                const int next_x = line.vertical ? x + 1 : x;
                const int next_y = line.vertical ? y : y + 1;
                // The darker of two neighbouring pixels counts, as a thin line lying between them
                // leaves each only partly dark.
                dark += std::min(outside.at(x, y), outside.at(next_x, next_y)) < 160 ? 1 : 0;
            }
            const std::string where = std::string(line.vertical ? "vertical" : "horizontal") + " line at " +
                                      std::to_string(line.position) + ", from " + std::to_string(from);
            // Of the 10 pixels a cut line must darken at least 9, which forgives one at an end. A
            // fold line must darken at least one but no more than 7, so that a solid line cannot
            // pass for a dashed one.
            if (line.cut) {
                EXPECT_GE(dark, along - 1) << where << ": solid where it is cut";
            } else {
                EXPECT_GT(dark, 0) << where;
                EXPECT_LE(dark, along * 3 / 4) << where << ": dashed where it is folded";
            }
        }
    }
    for (const auto& [x, y] : dark_pixels(outside)) {
        // The captures x = x and y = y are needed because C++17 does not let a lambda capture
        // structured bindings directly.
        const bool at_an_end = std::any_of(lines.begin(), lines.end(), [&, x = x, y = y](const sheet_line& line) {
            const double at = line.position * (line.vertical ? width : height);
            const int across = line.vertical ? x : y;
            const int along = line.vertical ? y : x;
            const double length = line.vertical ? height : width;
            return std::abs(across - at) <= 1.5 && ((line.from == 0 && along <= 7 * millimetre) ||
                                                     (line.to == 1 && along >= length - 7 * millimetre));
        });
        EXPECT_TRUE(at_an_end) << "a mark at " << x << ", " << y << " that ends no line at the edge";
    }

    const std::vector<grey_picture> collation = drawn("lage");
    EXPECT_TRUE(dark_pixels(collation[1]).empty()) << "a collation mark on the inside";
    const std::vector<std::pair<int, int>> block = dark_pixels(collation[0]);
    // A scheme with no stations has no spine, so the collation mark must be missing exactly there.
    EXPECT_EQ(block.empty(), c.stations == 0) << "a collation mark only on a spine";
    for (const auto& [x, y] : block) {
        EXPECT_TRUE(near_a_spine(true, x, y)) << "a collation mark off the spine at " << x << ", " << y;
    }

    const std::vector<grey_picture> sewing = drawn("heftung");
    // The side chosen here must hold the stations and the other must be blank. Where no stations
    // are expected, the count of 0 at the end makes this side blank as well.
    const grey_picture& sewn = sewing[c.sewn_outside ? 0 : 1];
    EXPECT_TRUE(dark_pixels(sewing[c.sewn_outside ? 1 : 0]).empty()) << "sewing stations on the wrong side";
    const std::vector<std::pair<int, int>> stations = dark_pixels(sewn);
    for (const auto& [x, y] : stations) {
        EXPECT_TRUE(near_a_spine(c.sewn_outside, x, y)) << "a station off the spine at " << x << ", " << y;
    }
    // Each station must be one connected mark, apart from the others, for the groups to match the
    // number of stations.
    EXPECT_EQ(groups_of(stations), c.stations);
}

// The lines come from the same functions that describe the layouts, so the test follows a changed
// scheme by itself; the side of the stations and their number are given by hand.
INSTANTIATE_TEST_SUITE_P(every_scheme, marks_of_schemes, ::testing::Values(
    scheme_case{"folio", folded_sheet_lines(scheme_of(folding::folio, false)), false, 3},
    scheme_case{"quarto", folded_sheet_lines(scheme_of(folding::quarto, false)), true, 2},
    scheme_case{"octavo", folded_sheet_lines(scheme_of(folding::octavo, false)), true, 2},
    scheme_case{"sixteenmo", folded_sheet_lines(scheme_of(folding::sixteenmo, false)), true, 2},
    scheme_case{"cut_and_stack", cut_and_stack_lines(), false, 0},
    scheme_case{"zine", zine_lines(), false, 0}));

struct reduction_case {
    std::vector<std::string> options;
    double reduction; // of every page, by the scale that fits it into its half
    const char* said;   // in the steps, ASCII spelling
};

TEST(marks, leave_pages_that_fill_their_half_just_enough_room_and_the_steps_say_so)
{
    constexpr double tolerance = 1e-3;
    constexpr int page_count = 8;
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, page_count);
    const std::vector<shown_page> shown = read_pdf(document);
    const double sheet_height = 595.276;
    const double half_width = 841.89 / 2;
    // 7 mm are kept free at head and foot, so of 210 mm 196 are left: 0.933, which the steps give
    // as 93 %.
    const double below_the_edge_marks = (sheet_height - 14 * millimetre) / sheet_height;
    // Marks on the spine cost each half 2 mm of its 148.5 mm, which leaves 0.9865; the steps say
    // 98 %, not rounded up. In the last case a margin for the stations is enough to ask for them,
    // and the steps name both reasons for the smaller pages in one sentence.
    for (const reduction_case& c : {
             reduction_case{{"--marken=falz"}, below_the_edge_marks,
                            "Marken: Falzmarken.\nDamit die Marken frei bleiben,\nsind 8 Seiten dafuer etwas kleiner "
                            "gesetzt, die kleinste auf 93 %.\n"},
             reduction_case{{"--marken"}, below_the_edge_marks, "Marken: Falzmarken und Schnittmarken.\n"},
             reduction_case{{"--marken=lage", "-d"}, (half_width - 2 * millimetre) / half_width,
                            "Marken: Lagenmarken.\nDamit die Marken frei bleiben,\nsind 8 Seiten dafuer etwas kleiner "
                            "gesetzt, die kleinste auf 98 %.\n"},
             reduction_case{{"--versatz=1", "-l", "1", "--heftung-rand=20"}, (half_width - 2 * millimetre) / half_width,
                            "Marken: Heftloecher.\nHeftloecher: 3 je Lage, 20 mm von Kopf und Fuss, im "
                            "innersten Bogen.\nDamit nichts abgeschnitten wird und die Marken frei bleiben,\n"},
         }) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(document);
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        for (const std::string& name : output_names("doc-heft", c.options)) {
            for (const side_reading& side : read_sides(folder.path(name), shown)) {
                for (const half_reading& half : {side.left, side.right}) {
                    const shown_page& original = shown[static_cast<std::size_t>(half.page - 1)];
                    // The scale the page would have without marks, so that the quotient below is
                    // the reduction alone, whatever the page's size.
                    const double fitted = std::min(half_width / original.width, sheet_height / original.height);
                    EXPECT_NEAR(half.scale / fitted, c.reduction, tolerance) << c.options.front() << ", " << name << ", page "
                                                                             << half.page;
                }
            }
        }
    }
}

// A cut stack is not folded: its steps name no fold marks, which it has
// none of.
TEST(marks, named_in_the_steps_are_those_drawn)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 8);
    // Without a value the option still gets the cut marks. With fold marks alone nothing is left
    // to draw, so the line that names the marks is missing and the blank line is followed directly
    // by the next step.
    for (const auto& [marks, said] : {std::pair{"--marken", "\nMarken: Schnittmarken.\n"},
                                      std::pair{"--marken=falz", "\n\nEinseitig"}}) {
        const program_result run = run_bogenlauf_pdf({"--schneiden", marks, document});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(run.out.find(said), std::string::npos) << marks << "\n" << run.out;
        EXPECT_EQ(run.out.find("Falzmarken"), std::string::npos) << marks << "\n" << run.out;
    }
}

} // namespace
} // namespace bogenlauf::testing
