// The layouts that are not a sheet folded into a signature: a stack cut
// through in the middle and laid together, for binding at the edge, and the
// eight-page zine, folded and cut from one side of one sheet. Each says
// which page lands in which cell, and names the lines on the sheet along
// which it is folded and cut.
#pragma once

#include <cstdint>
#include <vector>

#include "booklet/folding.hpp"

namespace bogenlauf {

// Cut and stack: `sheets` sheets of two pages a side, lying one on another,
// are cut through between their pages; the half that holds page 1 (the
// left one, or the right one read from the right) goes on top of the other.
// Each half sheet is then a leaf, the first half's before the second's. The
// page, from 1 within the stack, in `column` (0 at the left) of the sheet
// `sheet` (0 on top), on its outside or on its inside seen turned over
// around the short edge, as a side of a folding scheme is.
constexpr std::int32_t page_in_cut_stack(std::int32_t sheets, std::int32_t sheet, int column, bool outside,
                                         bool right_to_left)
{
    // Turned over around the short edge, the half at the left lies on the right.
    const bool first_half = (column == 0) == (outside != right_to_left);
    const std::int32_t leaf = first_half ? sheet : sheets + sheet;
    return 2 * leaf + (outside ? 1 : 2);
}

// The eight-page zine: one side of a landscape sheet in four columns and two
// rows, its lower row upright and its upper row upside down, so that every
// head meets the horizontal middle, where the sheet is folded and then cut
// between its outer quarters. Folded up, the lower row's outer quarter holds
// the front page, its neighbour the back page, the upper row the pages
// between them from the front page's side on: 6 7 8 1 below, 5 4 3 2 above;
// mirrored for a zine read from the right. Its other side stays blank.
constexpr folding_scheme zine_scheme(bool right_to_left)
{
    constexpr std::array<std::int32_t, 8> pages = {5, 4, 3, 2, 6, 7, 8, 1};
    folding_scheme scheme{4, 2, 0, {}, {}, {}, {}};
    for (std::size_t at = 0; at < pages.size(); ++at) {
        const std::size_t column = at % 4;
        const std::size_t seen_at = right_to_left ? at - column + 3 - column : at;
        scheme.outside[seen_at] = {pages[at], at < 4 ? 2 : 0};
    }
    return scheme;
}

inline constexpr std::int32_t zine_pages = 8;

// A line on a sheet's printed side, as its outside is seen: a vertical one
// at `position` of the width from the left, or a horizontal one at
// `position` of the height from the top, running from `from` to `to` of
// the other way across. Lines of one `step` are folded, or cut, together.
struct sheet_line {
    int step;
    bool vertical;
    double position;
    double from;
    double to;
    bool cut;
};

// The stack is cut once, between the pages of each side.
inline std::vector<sheet_line> cut_and_stack_lines()
{
    return {{0, true, 0.5, 0, 1, true}};
}

// The zine is folded in the middle and at its quarters across its length
// and opened again, then folded along its length with the printed side out,
// and cut along that fold between the outer quarters; pushed together at
// its ends, it opens at the cut into four wings that lie together as its
// leaves.
inline std::vector<sheet_line> zine_lines()
{
    return {{0, true, 0.5, 0, 1, false},
            {1, true, 0.25, 0, 1, false},
            {1, true, 0.75, 0, 1, false},
            {2, false, 0.5, 0, 1, false},
            {3, false, 0.5, 0.25, 0.75, true}};
}

// The lines of the folds of a folding scheme, as lines across the sheet.
inline std::vector<sheet_line> folded_sheet_lines(const folding_scheme& scheme)
{
    std::vector<sheet_line> lines;
    for (const fold_line& line : fold_lines(scheme)) {
        lines.push_back({line.fold, line.vertical, line.position, 0, 1, line.cut});
    }
    return lines;
}

} // namespace bogenlauf
