// Where a page of the document lands in its cell of a sheet's side: fitted
// and centred, turned as the folding needs, and moved towards the edge it
// is bound at against creep, or away from it for the binding, without
// crossing an edge.
#pragma once

#include <cstdint>

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "imposer/imposing_settings.hpp"
#include "imposer/read_document.hpp"

namespace bogenlauf::imposer {

// The edge of a page, as it stands upright, where it is bound.
enum class fold_side { left, right };

struct page_placement {
    QPDFMatrix drawn;
    double reduction = 1; // its scale by the scale that fits it into the cell, 1 when not scaled down
    bool cut_at_cell = false; // drawn beyond its cell, to be cut off at the cell's edges
};

// Draws the visible page into `cell`, turned by `quarter_turns` clockwise
// as the side is seen: sized as `scaling` says and centred, then
// moved by `shift` towards the edge it is bound at, away from it where
// negative. A page that would then cross the edge it moves to is scaled
// down, its other edge where the move put it, until it just reaches that
// edge: nothing is cut. A page that fills its cell moves alike and is cut
// at the cell's edges.
page_placement place_into_cell(const visible_page& page, const QPDFObjectHandle::Rectangle& cell, int quarter_turns,
                               fold_side bound_at, double shift, page_scaling scaling);

// Whether the visible page at its own size fits into `cell`, turned by
// `quarter_turns` as the side is seen.
bool fits_at_own_size(const visible_page& page, const QPDFObjectHandle::Rectangle& cell, int quarter_turns);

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
