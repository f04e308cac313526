// The plan of one booklet, made once from the settings and its pages: every
// side of every output file in printing order with the pages in its cells,
// the signatures, the blank pages and the turns of the stack. Placing, the
// printing steps, the test print and the page's picture all read it; none
// asks the printing order again.
#pragma once

#include <cstdint>
#include <vector>

#include "booklet/folding.hpp"
#include "booklet/layouts.hpp"
#include "imposer/imposing_settings.hpp"

namespace bogenlauf::imposer {

// One cell of a side and the page in it.
struct planned_page {
    std::int32_t booklet_page;  // from 1
    std::int32_t document_page; // from 1; 0 for a blank page
    int column;                 // of the cell, as the side is seen before any turn
    int row;
    int quarter_turns;          // of the page in its cell, clockwise
    bool bound_at_left;         // at its own left edge, as it stands upright, or else at its right
    double shift;               // towards the edge it is bound at, in points: creep less binding offset
};

struct planned_side {
    std::int32_t sheet;     // in booklet order, from 0: the outermost of the first signature
    std::int32_t signature; // from 0
    bool outside;           // the side printed first, with the front cover on the first sheet
    bool turned;            // by 180 degrees as a whole
    std::vector<planned_page> pages; // every cell, row by row from the top left
    std::int32_t output = -1;         // the output file the side is written to, from 0; -1 for none
    std::int32_t page_in_output = 0;  // and its page there, from 0
};

// A sheet with both its sides.
struct planned_sheet {
    planned_side outside;
    planned_side inside;
};

struct planned_signature {
    std::int32_t first_sheet; // in booklet order, from 0
    std::int32_t sheets;
    std::int32_t first_page;  // of the booklet, from 1
    std::int32_t pages;
};

// Pages of the booklet that follow one another.
struct page_run {
    std::int32_t first; // from 1
    std::int32_t pages;
};

struct booklet_plan {
    folding_scheme folding;                    // of one sheet
    std::vector<std::int32_t> booklet_pages;   // the document page on each page of the booklet, 0 for a blank one
    std::vector<planned_signature> signatures; // in reading order
    std::vector<std::vector<planned_side>> outputs; // the sides of each output file in printing order
    bool turned_over_between_passes = false; // the first pass's stack goes back into the tray turned over
    bool finished_stack_turned_over = false; // the finished stack lies with the front cover down
    // Folded, cut and stacked, or each sheet a zine: a cut stack's
    // signatures are its stacks, a zine's each one sheet printed on its
    // outside alone, its inside blank.
    binding_layout layout = binding_layout::folded;
    std::vector<sheet_line> lines; // where each sheet is folded and cut, in the order of the steps
    sheet_marks marks;                         // drawn beside the pages
    std::vector<page_run> end_leaves{};      // the blank end leaves at the front and at the back; none without
    double margin = 0; // points at the sheet's edges that no page reaches into
    page_scaling scaling = page_scaling::fit;

    [[nodiscard]] std::int32_t size() const { return static_cast<std::int32_t>(booklet_pages.size()); }
    [[nodiscard]] std::int32_t sheets() const
    {
        return size() / (layout == binding_layout::zine ? folding.cells() : folding.pages());
    }
};

// The pages of one sheet of the settings' layout.
std::int32_t pages_per_sheet(const imposing_settings& settings);

// The blank pages the plan adds as end leaves, at the front and the back.
std::int32_t end_leaf_pages(const imposing_settings& settings);

// The plan of the booklet of `booklet_pages` (as booklet_pages() gives them)
// with the settings' folding, printing and creep; the plan adds the end
// leaves, and for -l auto chooses the signatures and fills the last.
booklet_plan plan_booklet(const imposing_settings& settings, std::vector<std::int32_t> booklet_pages);

// The plan of a cover printed apart, of `cover_pages` pages (up to
// most_cover_pages): one sheet printed as the settings' printer prints a
// booklet, its pages outside front, inside front, inside back and outside
// back, those the cover does not have blank.
booklet_plan plan_cover(const imposing_settings& settings, std::int32_t cover_pages);

// The selected pages, numbered on across several documents, with a blank
// page before each that begins another document where that would stand on
// a left-hand page: every document starts on a right-hand page, an odd
// one. `pages_before` holds the pages before each document, the first 0.
std::vector<std::int32_t> each_document_on_a_right_hand_page(const std::vector<std::int32_t>& selected,
                                                             const std::vector<std::int32_t>& pages_before);

// Every sheet with both its sides, in the order the first output prints them.
std::vector<planned_sheet> sheets_as_first_printed(const booklet_plan& plan);

} // namespace bogenlauf::imposer
