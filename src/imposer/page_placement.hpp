// Where a page of the document lands in its cell of a sheet's side: fitted
// and centred, turned as the folding needs, and moved towards the edge it
// is bound at against creep without crossing it.
#pragma once

#include <cstdint>

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "imposer/read_document.hpp"

namespace bogenlauf::imposer {

// The edge of a page, as it stands upright, where it is bound.
enum class fold_side { left, right };

struct page_placement {
    QPDFMatrix drawn;
    double reduction = 1; // its scale by the scale that fits it into the cell, 1 when not scaled down
};

// Draws the visible page into `cell`, turned by `quarter_turns` clockwise
// as the side is seen: fitted with its aspect ratio kept and centred, then
// moved by `shift` towards the edge it is bound at. A page that would then
// cross that edge is scaled down, its outer edge where the move put it,
// until it just reaches the edge: nothing is cut.
page_placement place_into_cell(const visible_page& page, const QPDFObjectHandle::Rectangle& cell, int quarter_turns,
                               fold_side bound_at, double shift);

// How much smaller the page is, turned by `quarter_turns`, fitted into
// `area` than fitted into `cell`, which holds the area: 1 where no smaller.
double reduction_within(const visible_page& page, const QPDFObjectHandle::Rectangle& area,
                        const QPDFObjectHandle::Rectangle& cell, int quarter_turns);

// The pages scaled down to stay within their cells.
struct placement_summary {
    std::int32_t reduced_pages = 0;
    double smallest_reduction = 1;

    void add(double reduction);
    placement_summary& operator+=(const placement_summary& more);
};

} // namespace bogenlauf::imposer
