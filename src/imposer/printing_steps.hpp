// The steps that lead from the written files to the printed booklet, for this
// document and these options. The numbered steps are records first, and
// their text is made from the records: each step that moves the stack names
// only where it must end up, in what the user sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "imposer/booklet_plan.hpp"
#include "imposer/page_placement.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// What the plan does not tell of the booklet: the document it is made of,
// and how its pages were placed.
struct booklet_summary {
    std::int32_t document_pages = 0;
    std::int32_t selected_pages = 0; // the document's pages in the booklet
    placement_summary placement;
};

// A file printed one side per sheet: the sheets' outside sides or their
// inside sides. Before the first of two passes the user marks the edge of
// the top sheet in the tray that goes into the printer first, on its upper
// side, so that the later steps can name that edge and that side.
struct print_one_side {
    std::string file;
    bool outside = true;
    bool mark_first = false;
};

// A file of blank sides that need not be printed.
struct skip_blank_sides {
    std::string file;
};

// A file printed on both sides of each sheet, turned on its short or long edge.
struct print_both_sides {
    std::string file;
    bool long_edge = false;
};

// The first pass's stack back into the tray for the second pass: with its
// printed side up or down there, and with the marked edge going in first
// or last on a printer that draws the short edge in first (the other way
// round on one that draws the long edge in first). A test print first has
// the user look whether the first pass went as the options say: the mark
// on the side that stays blank where the printed side goes back up, the
// sheets landed with their printed side as `landed_printed_side_up` says;
// else the test is made again at once with the options it showed.
struct put_back {
    bool printed_side_up = true;
    bool marked_edge_first_on_short_edge_feed = false;
    bool checks_first_pass = false;
    bool landed_printed_side_up = false;
};

// One fold of a sheet folded more than once, as the sheet lies with the
// title page facing the user and upright: along a vertical line through the
// middle of what is folded so far or a horizontal one, the left or the top
// half going behind, or else the right or the bottom half.
struct sheet_fold {
    bool vertical = true;
    bool first_half_behind = true;
};

// Folding the finished stack, or each of its signatures, where the title
// page lies on top: the stack is laid so where it lands the other way. A
// sheet folded more than once is folded on its own, as `folds` say, and
// cut open where its other folds lie; the folded sheets of a signature are
// laid inside one another.
struct fold {
    bool title_page_underneath = false;
    std::vector<planned_signature> signatures;
    std::vector<sheet_fold> folds;  // one: the stack folded in the middle
    std::vector<fold_edge> cut_at;  // head, fore-edge or foot, each once
    bool right_to_left = false;     // the fore-edge on the left
};

// Cutting the finished stack, or each of its stacks, along the line `cut`,
// laid with the title page on top, as the stack lands it or else turned
// over, and upright: the half holding each stack's first page, at the left
// or at the right in a booklet read from the right, goes on top of the
// other half, and the stacks one on the other in their order.
struct cut_stacks {
    bool title_page_underneath = false;
    bool right_to_left = false;
    sheet_line cut{};
    std::vector<planned_signature> stacks;
};

// A file printed on one side of each sheet in one pass, the zine's.
struct print_in_one_pass {
    std::string file;
};

// Folding each sheet into a zine along its lines in their order, from the
// sheet laid with its printed side up and the title page upright in the
// cell `title_column` and `title_row` of its columns and rows; a stack of
// several zines is laid with the title page on top first.
struct fold_zines {
    bool title_page_underneath = false;
    int columns = 0;
    int rows = 0;
    int title_column = 0;
    int title_row = 0;
    std::vector<sheet_line> lines;
    std::vector<planned_signature> zines;
};

// Folding the printed cover, laid as the stack of a booklet is, and laying
// the folded booklet into it.
struct wrap_in_cover {
    bool title_page_underneath = false;
};

// Reading the finished test print: the face on top says which to turn over,
// the top sheet or the whole stack, and the large text that then stands
// upright says whether the options fit.
struct read_test_print {};

using printing_step = std::variant<print_one_side, skip_blank_sides, print_both_sides, put_back, fold, cut_stacks,
                                   print_in_one_pass, fold_zines, read_test_print, wrap_in_cover>;

// The numbered steps of printing the booklet, as records: their text and
// the preview's drawings are made of them.
std::vector<printing_step> booklet_steps(const imposing_settings& settings, const booklet_plan& plan,
                                         const std::vector<std::string>& outputs);

// The summary of the booklet and the steps, as lines of text.
user_text printing_steps(std::string_view document_name, const imposing_settings& settings,
                         const booklet_plan& plan, const booklet_summary& booklet,
                         const std::vector<std::string>& outputs);

// The summary of the cover printed apart and the steps to print it, on
// card, and to put the booklet into it.
user_text cover_printing_steps(std::string_view cover_name, const imposing_settings& settings,
                               const booklet_plan& cover, std::int32_t cover_pages,
                               const std::vector<std::string>& outputs);

// How to print the test print and read what it says.
user_text test_print_steps(const imposing_settings& settings, const std::vector<std::string>& outputs);

} // namespace bogenlauf::imposer
