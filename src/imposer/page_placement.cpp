#include "imposer/page_placement.hpp"

#include <algorithm>
#include <cmath>

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

// The scale of a page in its area, from the scales that fit its width
// (`across`) and its height (`up`) into it.
double scale_for(page_scaling scaling, double across, double up)
{
    switch (scaling) {
    case page_scaling::original:
        return 1;
    case page_scaling::fill:
        return std::max(across, up);
    default:
        return std::min(across, up);
    }
}

// The page upright in `half`, bound at the edge `fold`.
page_placement place_into_half(const visible_page& page, const rectangle& half, double shift, fold_side fold,
                               page_scaling scaling)
{
    const double width = page.box.urx - page.box.llx;
    const double height = page.box.ury - page.box.lly;
    const bool sideways = page.rotation == 90 || page.rotation == 270;
    const double shown_width = sideways ? height : width;
    const double shown_height = sideways ? width : height;
    const double half_width = half.urx - half.llx;
    const double half_height = half.ury - half.lly;
    const bool drawable = shown_width > 0 && shown_height > 0;
    const double fitted = drawable ? scale_for(scaling, half_width / shown_width, half_height / shown_height) : 0;
    const double centred_margin = (half_width - fitted * shown_width) / 2;
    // The margin that grows by the shift, at the outer edge or, for a shift
    // away from the fold, at the fold; a page too wide for it is scaled
    // down until it reaches the other edge. A page that fills its cell is
    // cut at its edges instead.
    const bool towards_fold = shift >= 0;
    const double grown_margin = centred_margin + std::abs(shift);
    const bool filled = scaling == page_scaling::fill;
    // A page at its own size that overruns its cell by the rounding of its
    // box is let be: only a shift scales it down.
    const double overrun = scaling == page_scaling::original ? std::max(0.0, -centred_margin) : 0.0;
    const double scale =
        !drawable ? 0
        : filled  ? fitted
                  : std::min(fitted, std::max(0.0, half_width - grown_margin + overrun) / shown_width);
    const bool grown_at_left = towards_fold == (fold == fold_side::right);
    const double left = grown_at_left ? half.llx + grown_margin : half.urx - grown_margin - scale * shown_width;

    // Outermost first: move into the half, scale, turn clockwise as a viewer
    // does, move the box's corner to the origin.
    QPDFMatrix placed;
    placed.translate(left, half.lly + (half_height - scale * shown_height) / 2);
    placed.scale(scale, scale);
    switch (page.rotation) {
    case 90:
        placed.concat({0, -1, 1, 0, 0, width});
        break;
    case 180:
        placed.concat({-1, 0, 0, -1, width, height});
        break;
    case 270:
        placed.concat({0, 1, -1, 0, height, 0});
        break;
    default:
        break;
    }
    placed.translate(-page.box.llx, -page.box.lly);
    return {placed, drawable ? scale / fitted : 1, filled || page.bleed.has_value()};
}

// The turn of a cell's content by `quarter_turns` clockwise, from a cell of
// `width` by `height` as the page stands upright onto the cell.
QPDFMatrix turned_cell(int quarter_turns, double width, double height)
{
    switch (quarter_turns) {
    case 1:
        return {0, -1, 1, 0, 0, width};
    case 2:
        return {-1, 0, 0, -1, width, height};
    default:
        return {0, 1, -1, 0, height, 0};
    }
}

} // namespace

page_placement place_into_cell(const visible_page& page, const rectangle& cell, int quarter_turns, fold_side bound_at,
                               double shift, page_scaling scaling)
{
    if (quarter_turns == 0) {
        return place_into_half(page, cell, shift, bound_at, scaling);
    }
    const bool sideways = quarter_turns % 2 == 1;
    const double width = sideways ? cell.ury - cell.lly : cell.urx - cell.llx;
    const double height = sideways ? cell.urx - cell.llx : cell.ury - cell.lly;
    const page_placement upright = place_into_half(page, {0, 0, width, height}, shift, bound_at, scaling);
    QPDFMatrix drawn;
    drawn.translate(cell.llx, cell.lly);
    drawn.concat(turned_cell(quarter_turns, width, height));
    drawn.concat(upright.drawn);
    return {drawn, upright.reduction, upright.cut_at_cell};
}

bool fits_at_own_size(const visible_page& page, const rectangle& cell, int quarter_turns)
{
    // A page as large as its cell but for the rounding of its box fits: A5
    // is given as 595.28 points high, half an A4 sheet as 595.2756.
    constexpr double rounding = 0.01 * points_per_millimetre;
    const bool page_sideways = page.rotation == 90 || page.rotation == 270;
    const bool turned_across = (quarter_turns % 2 == 1) != page_sideways;
    const double width = page.box.urx - page.box.llx;
    const double height = page.box.ury - page.box.lly;
    const double across = turned_across ? height : width;
    const double up = turned_across ? width : height;
    return across <= cell.urx - cell.llx + rounding && up <= cell.ury - cell.lly + rounding;
}

double reduction_within(const visible_page& page, const rectangle& area, const rectangle& cell, int quarter_turns)
{
    const bool sideways = (page.rotation / 90 + quarter_turns) % 2 == 1;
    const double width = page.box.urx - page.box.llx;
    const double height = page.box.ury - page.box.lly;
    const double shown_width = sideways ? height : width;
    const double shown_height = sideways ? width : height;
    if (shown_width <= 0 || shown_height <= 0) {
        return 1;
    }
    const auto fitted = [&](const rectangle& into) {
        return std::min((into.urx - into.llx) / shown_width, (into.ury - into.lly) / shown_height);
    };
    return std::min(1.0, fitted(area) / fitted(cell));
}

void placement_summary::add(double reduction)
{
    // Below this, a reduction is more than the rounding of the arithmetic.
    constexpr double reduced = 1 - 1e-9;
    if (reduction < reduced) {
        ++reduced_pages;
        smallest_reduction = std::min(smallest_reduction, reduction);
    }
}

placement_summary& placement_summary::operator+=(const placement_summary& more)
{
    reduced_pages += more.reduced_pages;
    smallest_reduction = std::min(smallest_reduction, more.smallest_reduction);
    return *this;
}

} // namespace bogenlauf::imposer
