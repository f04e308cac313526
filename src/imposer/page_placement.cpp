#include "imposer/page_placement.hpp"

#include <algorithm>

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

// The page upright in `half`, bound at the edge `fold`.
page_placement place_into_half(const visible_page& page, const rectangle& half, double shift, fold_side fold)
{
    const double width = page.box.urx - page.box.llx;
    const double height = page.box.ury - page.box.lly;
    const bool sideways = page.rotation == 90 || page.rotation == 270;
    const double shown_width = sideways ? height : width;
    const double shown_height = sideways ? width : height;
    const double half_width = half.urx - half.llx;
    const double half_height = half.ury - half.lly;
    const bool drawable = shown_width > 0 && shown_height > 0;
    const double fitted = drawable ? std::min(half_width / shown_width, half_height / shown_height) : 0;
    const double outer_margin = (half_width - fitted * shown_width) / 2 + shift;
    const double scale = drawable ? std::min(fitted, std::max(0.0, half_width - outer_margin) / shown_width) : 0;
    const double left =
        fold == fold_side::right ? half.llx + outer_margin : half.urx - outer_margin - scale * shown_width;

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
    return {placed, drawable ? scale / fitted : 1};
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
                               double shift)
{
    if (quarter_turns == 0) {
        return place_into_half(page, cell, shift, bound_at);
    }
    const bool sideways = quarter_turns % 2 == 1;
    const double width = sideways ? cell.ury - cell.lly : cell.urx - cell.llx;
    const double height = sideways ? cell.urx - cell.llx : cell.ury - cell.lly;
    const page_placement upright = place_into_half(page, {0, 0, width, height}, shift, bound_at);
    QPDFMatrix drawn;
    drawn.translate(cell.llx, cell.lly);
    drawn.concat(turned_cell(quarter_turns, width, height));
    drawn.concat(upright.drawn);
    return {drawn, upright.reduction};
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
