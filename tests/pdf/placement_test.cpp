// Where the placement options put each page, as poppler reads the sheets
// back: on documents of mixed page sizes and rotations, every page's bound
// edge (at the fold, or for a cut stack at the cut or the sheet's edge) and
// its scale where the option says, to a hundredth of a millimetre, never
// across that edge, still centred between top and bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

constexpr double points_per_millimetre = 72 / 25.4;
constexpr double tolerance = 0.01 * points_per_millimetre;

// Portrait and landscape pages of four sizes, two of them turned.
const document_options mixed_pages{{a4, a5, letter, {700, 400}}, {{2, 90}, {7, 270}}, {}};
// Pages that fit the half of an A4 sheet at their own size, two turned.
const document_options small_pages{{a5, {300, 400}, {500, 300}}, {{3, 90}, {6, 270}}, {}};
// Pages near the shape of the half of a sheet, so that filling it cuts off
// little and leaves each page's mark at its top for the reader; two turned.
const document_options nearly_fitting_pages{{a4, letter, {600, 450}, {300, 440}}, {{3, 90}, {6, 180}}, {}};
constexpr int page_count = 8;

enum class scaling { fit, original, fill };

// How a page is expected on its half of the sheet, in points.
struct placement_model {
    double offset = 0; // away from the bound edge
    double creep = 0;  // towards it on a signature's innermost sheet, its share on the others
    int signature = 1; // sheets
    double margin = 0; // at the sheet's edges
    scaling sized = scaling::fit;
};

// The offset of a booklet page less its share of the creep.
placement_model for_page(placement_model model, int page)
{
    const int in_signature = (page - 1) % (4 * model.signature) + 1;
    const int sheet = std::min(in_signature - 1, 4 * model.signature - in_signature) / 2;
    if (model.signature > 1) {
        model.offset -= model.creep * sheet / (model.signature - 1);
    }
    return model;
}

// Where a page of `width` by `height` as shown lands in a half of
// `half_width` by `height_of_half`: its scale and the gap between it and
// its bound edge. Fitted and centred within the margin at the sheet's edges
// (a fold has none), then moved away from the bound edge by the offset
// (towards it when negative); where it would then cross an edge, it is
// scaled down until it just reaches it.
struct expected_place {
    double scale;
    double gap_at_bound_edge;
};

expected_place expected(const placement_model& model, double width, double height, double sheet_half_width,
                        double sheet_height)
{
    const double half_width = sheet_half_width - model.margin;
    const double height_of_half = sheet_height - 2 * model.margin;
    const double across = half_width / width;
    const double up = height_of_half / height;
    const double sized = model.sized == scaling::original ? 1
                         : model.sized == scaling::fill   ? std::max(across, up)
                                                          : std::min(across, up);
    const double margin = (half_width - sized * width) / 2;
    const double grown = margin + std::abs(model.offset);
    const double scale = model.sized == scaling::fill ? sized : std::min(sized, (half_width - grown) / width);
    const double gap = model.offset >= 0 ? grown : half_width - grown - scale * width;
    return {scale, gap};
}

struct placement_case {
    std::vector<std::string> options;
    placement_model model;
    bool reduced; // whether the steps tell of pages scaled down
    const document_options* document = &mixed_pages;
    bool trimmed = false; // the pages made for print placed by their trim box
    std::string warning{}; // a part of what is said on standard error, else nothing
    std::string said{};    // a line of the steps
};

void check_placement(const placement_case& c)
{
    std::string given;
    for (const std::string& option : c.options) {
        given += " " + option;
    }
    SCOPED_TRACE(given);
    const bool right_to_left = std::find(c.options.begin(), c.options.end(), "--rechts-nach-links") != c.options.end();
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, page_count, *c.document);
    const std::vector<shown_page> shown = read_pdf(document);
    std::vector<std::string> arguments = c.options;
    arguments.push_back(document);
    const program_result run = run_bogenlauf_pdf(arguments);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    if (c.warning.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.out.find("dafuer etwas kleiner gesetzt") != std::string::npos, c.reduced) << run.out;
    EXPECT_NE(run.out.find(c.said + "\n"), std::string::npos) << run.out;
    int pages_seen = 0;
    for (const std::string& name : output_names("doc-heft", c.options)) {
        for (const shown_page& side : read_pdf(folder.path(name))) {
            const double half_width = side.width / 2;
            const side_reading read = read_side(side, shown);
            for (const auto& [half, on_left] : {std::pair{read.left, true}, std::pair{read.right, false}}) {
                ASSERT_NE(half.page, 0) << name;
                ++pages_seen;
                const shown_page& original = shown[static_cast<std::size_t>(half.page - 1)];
                // The trim box lies evenly within the page, about its middle.
                const double inset = c.trimmed && c.document->made_for_print.count(half.page) != 0 ? print_bleed : 0;
                const double page_width = original.width - 2 * inset;
                const double page_height = original.height - 2 * inset;
                const expected_place wanted =
                    expected(for_page(c.model, half.page), page_width, page_height, half_width, side.height);
                const double width = half.scale * page_width;
                // An odd page is bound at its left edge, an even one at its
                // right; the other way round when read from the right, and
                // as seen on the sheet where the page stands on its head.
                const bool bound_at_left =
                    ((half.page % 2 == 1) != right_to_left) != (half.orientation == turn::upside_down);
                const double bound_edge = (on_left ? 0 : half_width) + (bound_at_left ? 0 : half_width);
                const double gap = bound_at_left ? half.middle.x - width / 2 - bound_edge
                                                 : bound_edge - (half.middle.x + width / 2);
                const std::string where = name + ", page " + std::to_string(half.page);
                EXPECT_NEAR(half.scale, wanted.scale, 1e-4) << where;
                EXPECT_NEAR(gap, wanted.gap_at_bound_edge, tolerance) << where;
                if (c.model.sized != scaling::fill) {
                    EXPECT_GE(gap, -tolerance) << where << " crosses its bound edge";
                }
                EXPECT_NEAR(half.middle.y, side.height / 2, tolerance) << where;
            }
        }
    }
    EXPECT_EQ(pages_seen, page_count);
}

TEST(placement, the_binding_offset_moves_every_page_from_the_fold)
{
    for (const placement_case& c : {
             placement_case{{"--bundsteg=3"}, {3 * points_per_millimetre}, true, &mixed_pages, false, "",
                            "Bundsteg: alle Seiten ruecken um 3 mm von der gebundenen Kante weg."},
             placement_case{{"--bundsteg", "-2,5", "-d", "-r"}, {-2.5 * points_per_millimetre}, true, &mixed_pages,
                            false, "", "Bundsteg: alle Seiten ruecken um 2,5 mm zur gebundenen Kante hin."},
             placement_case{{"--bundsteg=20", "--rechts-nach-links"}, {20 * points_per_millimetre}, true},
             placement_case{{"--bundsteg=0"}, {0}, false},
             placement_case{{"--bundsteg=2", "--versatz=3", "-l", "2"},
                            {2 * points_per_millimetre, 3 * points_per_millimetre, 2}, true},
         }) {
        check_placement(c);
    }
}

// A cut stack is bound at the edge each page had on the sheet: at the cut
// or at the sheet's own edge.
TEST(placement, the_binding_offset_moves_every_page_of_a_cut_stack_from_its_bound_edge)
{
    for (const placement_case& c : {
             placement_case{{"--schneiden", "--bundsteg=3"}, {3 * points_per_millimetre}, true},
             placement_case{{"--schneiden", "-l", "2", "--bundsteg", "-2,5", "-d", "-r"},
                            {-2.5 * points_per_millimetre},
                            true},
             placement_case{{"--schneiden", "--bundsteg=20", "--rechts-nach-links"}, {20 * points_per_millimetre},
                            true},
         }) {
        check_placement(c);
    }
}

TEST(placement, the_margin_keeps_every_page_off_the_sheets_edges)
{
    for (const placement_case& c : {
             placement_case{{"--rand=5"}, {0, 0, 1, 5 * points_per_millimetre}, false},
             placement_case{{"--rand", "12,5", "-b", "A3", "-d"}, {0, 0, 1, 12.5 * points_per_millimetre}, false,
                            &mixed_pages, false, "",
                            "Rand: kein Inhalt naeher als 12,5 mm an den Kanten des Bogens."},
             placement_case{{"--rand=30", "--bundsteg=-4"},
                            {-4 * points_per_millimetre, 0, 1, 30 * points_per_millimetre},
                            true},
             placement_case{{"--rand=8", "--bundsteg=6", "--rechts-nach-links"},
                            {6 * points_per_millimetre, 0, 1, 8 * points_per_millimetre}, true},
         }) {
        check_placement(c);
    }
}

TEST(placement, each_scaling_sizes_every_page_as_it_says)
{
    const auto sized = [](scaling way, double offset = 0, double margin = 0) {
        return placement_model{offset * points_per_millimetre, 0, 1, margin * points_per_millimetre, way};
    };
    for (const placement_case& c : {
             placement_case{{"--skalierung=einpassen"}, sized(scaling::fit), false},
             placement_case{{"--skalierung=original"}, sized(scaling::original), false, &small_pages},
             placement_case{{"--skalierung", "original", "--bundsteg=3", "-d"}, sized(scaling::original, 3), true,
                            &small_pages},
             placement_case{{"--skalierung=original", "-b", "A3", "--rand=10"}, sized(scaling::original, 0, 10), false,
                            &small_pages},
             placement_case{{"--skalierung=fuellen"}, sized(scaling::fill), false, &nearly_fitting_pages},
             placement_case{{"--skalierung=fuellen", "--bundsteg=-5", "--rand=4", "-r"}, sized(scaling::fill, -5, 4),
                            false, &nearly_fitting_pages},
         }) {
        check_placement(c);
    }
}

// Pages of three sizes, two turned, all but the last two made for print.
document_options pages_for_print()
{
    document_options pages{{a4, a5, letter}, {{2, 90}, {4, 180}}, {}};
    pages.made_for_print = {1, 2, 3, 4, 5, 6};
    return pages;
}

TEST(placement, each_frame_places_its_box_of_every_page)
{
    static const document_options for_print = pages_for_print();
    const placement_model none{};
    const std::string lacking = "2 Seiten, die erste Seite 7, haben ";
    for (const placement_case& c : {
             placement_case{{"--seitenrahmen=ansicht"}, none, false, &for_print},
             placement_case{{"--seitenrahmen=endformat"}, none, false, &for_print, true,
                            lacking + "kein Endformat (TrimBox); gedruckt wird dort der sichtbare Bereich (CropBox)"},
             placement_case{{"--seitenrahmen", "anschnitt", "-d", "--bundsteg=2"},
                            {2 * points_per_millimetre},
                            true,
                            &for_print,
                            true,
                            lacking + "keinen Anschnitt (BleedBox mit TrimBox)"},
             placement_case{{"--seitenrahmen=endformat", "--skalierung=original", "-b", "A3"},
                            {0, 0, 1, 0, scaling::original},
                            false,
                            &for_print,
                            true,
                            lacking},
         }) {
        check_placement(c);
    }
}

// The grey ground of a page made for print, as a rendering shows it along
// the lines through the middle of the page: the whole page as a viewer shows
// it, ending at the trim box, or running on by the bleed up to the edges of
// its half, never across the fold.
TEST(placement, the_bleed_runs_on_to_the_edges_of_its_half)
{
    constexpr double dots_per_point = 2;
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    document_options tall_and_wide{{{200, 400}, {300, 400}}, {}, {}};
    tall_and_wide.made_for_print = {1, 2};
    make_document(document, 2, tall_and_wide);
    struct extent {
        double from;
        double to;
    };
    for (const char* frame : {"ansicht", "endformat", "anschnitt"}) {
        const program_result run = run_bogenlauf_pdf({std::string("--seitenrahmen=") + frame, document});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // Page 1 on the right of the first file's side, page 2 on the left of the second's.
        for (const auto& [page, file, on_left] :
             {std::tuple{0, "doc-heft-1.pdf", false}, std::tuple{1, "doc-heft-2.pdf", true}}) {
            const page_size size = tall_and_wide.sizes[static_cast<std::size_t>(page)];
            const bool whole = std::string(frame) == "ansicht";
            const double inset = whole ? 0 : print_bleed;
            const double width = size.width - 2 * inset;
            const double height = size.height - 2 * inset;
            const grey_picture picture = rendered_page(folder.path(file), 1, 72 * dots_per_point);
            const double sheet_width = picture.width / dots_per_point;
            const double sheet_height = picture.height / dots_per_point;
            const double half_width = sheet_width / 2;
            const double scale = std::min(half_width / width, sheet_height / height);
            const double half_left = on_left ? 0 : half_width;
            const double bleed = std::string(frame) == "anschnitt" ? print_bleed * scale : 0;
            const extent across{std::max(half_left, half_left + (half_width - scale * width) / 2 - bleed),
                                std::min(half_left + half_width, half_left + (half_width + scale * width) / 2 + bleed)};
            const extent up{std::max(0.0, (sheet_height - scale * height) / 2 - bleed),
                            std::min(sheet_height, (sheet_height + scale * height) / 2 + bleed)};
            // The first and last dots of the ground along a line.
            const auto ground = [&](bool along_row) {
                const int count = along_row ? picture.width : picture.height;
                int first = -1;
                int last = -1;
                for (int at = 0; at < count; ++at) {
                    const int x = along_row ? at : static_cast<int>((half_left + half_width / 2) * dots_per_point);
                    const int y = along_row ? picture.height / 2 : at;
                    if (picture.at(x, y) < 240) {
                        first = first < 0 ? at : first;
                        last = at;
                    }
                }
                return extent{first / dots_per_point, (last + 1) / dots_per_point};
            };
            const std::string where = std::string(frame) + ", page " + std::to_string(page + 1);
            constexpr double dot = 1 / dots_per_point;
            EXPECT_NEAR(ground(true).from, across.from, 2 * dot) << where;
            EXPECT_NEAR(ground(true).to, across.to, 2 * dot) << where;
            EXPECT_NEAR(ground(false).from, up.from, 2 * dot) << where;
            EXPECT_NEAR(ground(false).to, up.to, 2 * dot) << where;
        }
    }
}

// A page that fills its half is cut at the fold: of a page whose words
// reach across its width, nothing shows on the blank half beside it.
TEST(placement, a_filled_page_is_cut_at_the_fold)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 1, {{{124, 150}}, {}, {}});
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--skalierung=fuellen"}, {"--skalierung=fuellen", "-r", "--rechts-nach-links"}}) {
        std::vector<std::string> arguments = options;
        arguments.push_back(document);
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // The outside of the one sheet: page 1 on one half, the blank last page on the other.
        const std::string sheet = folder.path("doc-heft-1.pdf");
        const grey_picture picture = rendered_page(sheet, 1, 72);
        const bool page_on_left = has(options, "--rechts-nach-links");
        int dark_on_blank_half = 0;
        int dark_on_page_half = 0;
        // The column of dots that the fold runs through shows both halves.
        const int fold = picture.width / 2;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (std::abs(x - fold) > 1 && picture.at(x, y) < 128) {
                    ++((x < fold) == page_on_left ? dark_on_page_half : dark_on_blank_half);
                }
            }
        }
        EXPECT_GT(dark_on_page_half, 0) << options.back();
        EXPECT_EQ(dark_on_blank_half, 0) << options.back();
    }
}

} // namespace
} // namespace bogenlauf::testing
