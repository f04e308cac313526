#include "imposer/marks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "imposer/pdf_numbers.hpp"

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

constexpr double millimetre = points_per_millimetre;
// The lines at the ends of folds and cuts stand in from the sheet's edge,
// where most printers print, and clear of the page.
constexpr double edge_mark_from = 2 * millimetre;
constexpr double edge_mark_to = 6 * millimetre;
constexpr double edge_room = 7 * millimetre; // between the sheet's edge and the page
// The blocks and stations on the spine, and the room they keep free of
// the pages on either side of it.
constexpr double spine_room = 2 * millimetre;
constexpr double block_width = 3 * millimetre; // across the spine
constexpr double block_length = 3 * millimetre;
constexpr double number_size = 5;                       // points
constexpr double digit_width = 0.556 * number_size;     // Helvetica's digits
constexpr double digit_height = 0.7 * number_size;
constexpr double number_gap = 0.5 * millimetre;         // between a block and its number
constexpr double step_gap = 1 * millimetre;             // between one signature's number and the next block
constexpr double station_radius = 0.6 * millimetre;
// Crop marks continue a page's edges beyond its corners.
constexpr double crop_gap = 1 * millimetre;
constexpr double crop_length = 4 * millimetre;
constexpr double line_width = 0.5;
constexpr double near = 1e-6;

std::string number(double value)
{
    return decimal_number(value, 2);
}

std::string point_of(double x, double y)
{
    return number(x) + " " + number(y);
}

// A line of a fold or a cut across a side as it is seen, in the side's
// space, and which of the sheet's edges it reaches: the bottom and top of a
// vertical line, the left and right of a horizontal one.
struct side_line {
    bool vertical;
    double at; // x of a vertical line, y of a horizontal one
    bool cut;
    bool reaches_low_edge;
    bool reaches_high_edge;
};

std::vector<side_line> lines_on(const booklet_plan& plan, const planned_side& side, const sheet_format& sheet)
{
    constexpr double edge = 1e-9;
    std::vector<side_line> lines;
    for (const sheet_line& line : plan.lines) {
        // The inside is seen turned over around the short edge: its left
        // and right change places.
        const bool mirrored = !side.outside;
        const double position = line.vertical && mirrored ? 1 - line.position : line.position;
        const double from = !line.vertical && mirrored ? 1 - line.to : line.from;
        const double to = !line.vertical && mirrored ? 1 - line.from : line.to;
        const double at = line.vertical ? position * sheet.width : (1 - position) * sheet.height;
        // A vertical line runs down from `from`, so its end at 1 is the bottom.
        const bool starts_at_edge = from < edge;
        const bool ends_at_edge = to > 1 - edge;
        lines.push_back({line.vertical, at, line.cut, line.vertical ? ends_at_edge : starts_at_edge,
                         line.vertical ? starts_at_edge : ends_at_edge});
    }
    return lines;
}

// A cut stack is cut without being folded; the folds of the other layouts
// are cut, where they are, once folded.
bool folded_along(const booklet_plan& plan, const side_line& line)
{
    return !line.cut || plan.layout != binding_layout::cut_and_stack;
}

bool marked(const booklet_plan& plan, const side_line& line)
{
    return (plan.marks.folds && folded_along(plan, line)) || (plan.marks.cuts && line.cut);
}

// The short lines where a fold or cut line meets the sheet's edges.
std::string edge_ticks(const side_line& line, const sheet_format& sheet)
{
    std::string content;
    const double length = line.vertical ? sheet.height : sheet.width;
    for (const auto& [from, to, reached] :
         {std::tuple{edge_mark_from, edge_mark_to, line.reaches_low_edge},
          std::tuple{length - edge_mark_to, length - edge_mark_from, line.reaches_high_edge}}) {
        if (!reached) {
            continue;
        }
        content += line.vertical ? point_of(line.at, from) + " m " + point_of(line.at, to)
                                 : point_of(from, line.at) + " m " + point_of(to, line.at);
        content += " l S\n";
    }
    return content;
}

// Only signatures folded at a spine are sewn and collated there.
bool has_spine(const booklet_plan& plan)
{
    return plan.layout == binding_layout::folded;
}

// A spine line walked from its head to its foot: where it starts and
// which way it runs.
struct spine_walk {
    double x;
    double y;
    double along_x;
    double along_y;
    double length;

    [[nodiscard]] double x_at(double distance, double across) const { return x + along_x * distance - along_y * across; }
    [[nodiscard]] double y_at(double distance, double across) const { return y + along_y * distance + along_x * across; }
};

// The part of the spine that two pages of the folded sheet share, walked
// from its head, where the tops of the pages point, to its foot: between
// its first and last page it is the spine that shows outside, between the
// middle ones the fold that the needle goes through.
spine_walk spine_between(const booklet_plan& plan, const planned_side& side, const sheet_format& sheet,
                         std::int32_t one_page, std::int32_t other_page)
{
    const folding_scheme& folding = plan.folding;
    const std::array<cell_page, most_cells>& cells = side.outside ? folding.outside : folding.inside;
    const auto at_page = [&](std::int32_t page) {
        int at = 0;
        while (cells[static_cast<std::size_t>(at)].page != page) {
            ++at;
        }
        return at;
    };
    const int one = at_page(one_page);
    const int other = at_page(other_page);
    const double width = sheet.width / folding.columns;
    const double height = sheet.height / folding.rows;
    const int column = std::max(one % folding.columns, other % folding.columns);
    const int row = std::max(one / folding.columns, other / folding.columns);
    const int turns = cells[static_cast<std::size_t>(one)].quarter_turns;
    if (one / folding.columns == other / folding.columns) {
        // Side by side: the spine runs up and down between them.
        const double bottom = (folding.rows - 1 - row) * height;
        const bool head_at_top = turns != 2;
        return {column * width, head_at_top ? bottom + height : bottom, 0, head_at_top ? -1.0 : 1.0, height};
    }
    const double left = column * width;
    const bool head_at_right = turns == 1;
    return {head_at_right ? left + width : left, (folding.rows - row) * height, head_at_right ? -1.0 : 1.0, 0, width};
}

std::int32_t digits_of(std::size_t value)
{
    std::int32_t digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

// The signature's block, one step further from the head than the one
// before's, and its number after it; once the spine is full, the steps
// start again at the head.
std::string collation_mark(const spine_walk& spine, std::int32_t signature, std::size_t signatures)
{
    const double step = block_length + number_gap + digits_of(signatures) * digit_width + step_gap;
    const auto steps = std::max<std::int32_t>(1, static_cast<std::int32_t>((spine.length - 2 * edge_room) / step));
    const double start = edge_room + (signature % steps) * step;
    const double half = block_width / 2;
    std::string content = point_of(spine.x_at(start, -half), spine.y_at(start, -half)) + " m " +
                          point_of(spine.x_at(start + block_length, -half), spine.y_at(start + block_length, -half)) +
                          " l " +
                          point_of(spine.x_at(start + block_length, half), spine.y_at(start + block_length, half)) +
                          " l " + point_of(spine.x_at(start, half), spine.y_at(start, half)) + " l h f\n";
    // The number reads from head to foot, its digits standing across the spine.
    const double from = start + block_length + number_gap;
    content += "BT " + std::string(marks_font) + " " + number(number_size) + " Tf " + number(spine.along_x) + " " +
               number(spine.along_y) + " " + number(-spine.along_y) + " " + number(spine.along_x) + " " +
               point_of(spine.x_at(from, -digit_height / 2), spine.y_at(from, -digit_height / 2)) + " Tm (" +
               std::to_string(signature + 1) + ") Tj ET\n";
    return content;
}

// A small filled circle, drawn as four Bezier curves.
std::string dot(double x, double y)
{
    constexpr double bend = 0.5523 * station_radius;
    const double r = station_radius;
    return point_of(x + r, y) + " m " + point_of(x + r, y + bend) + " " + point_of(x + bend, y + r) + " " +
           point_of(x, y + r) + " c " + point_of(x - bend, y + r) + " " + point_of(x - r, y + bend) + " " +
           point_of(x - r, y) + " c " + point_of(x - r, y - bend) + " " + point_of(x - bend, y - r) + " " +
           point_of(x, y - r) + " c " + point_of(x + bend, y - r) + " " + point_of(x + r, y - bend) + " " +
           point_of(x + r, y) + " c f\n";
}

std::string sewing_marks(const spine_walk& spine, std::int32_t stations, double margin)
{
    std::string content;
    const double between = (spine.length - 2 * margin) / (stations - 1);
    for (std::int32_t station = 0; station < stations; ++station) {
        const double distance = margin + station * between;
        content += dot(spine.x_at(distance, 0), spine.y_at(distance, 0));
    }
    return content;
}

// The side of a folded sheet whose middle pages lie in the middle of its
// signature, where it is sewn: the inside of a sheet folded once, the
// outside of one folded three times.
bool holds_middle_spread(const folding_scheme& folding, bool outside)
{
    const std::array<cell_page, most_cells>& cells = outside ? folding.outside : folding.inside;
    const auto* const end = cells.begin() + folding.cells();
    return std::find_if(cells.begin(), end, [&](const cell_page& cell) { return cell.page == folding.cells(); }) != end;
}

bool outermost(const booklet_plan& plan, const planned_side& side)
{
    return side.sheet == plan.signatures[static_cast<std::size_t>(side.signature)].first_sheet;
}

bool innermost(const booklet_plan& plan, const planned_side& side)
{
    const planned_signature& signature = plan.signatures[static_cast<std::size_t>(side.signature)];
    return side.sheet == signature.first_sheet + signature.sheets - 1;
}

// The outward direction of an edge, x to the right and y upwards.
struct outward {
    int x;
    int y;
};

outward outward_of(seen_edge edge)
{
    switch (edge) {
    case seen_edge::left:
        return {-1, 0};
    case seen_edge::top:
        return {0, 1};
    case seen_edge::right:
        return {1, 0};
    default:
        return {0, -1};
    }
}

seen_edge opposite(seen_edge edge)
{
    return static_cast<seen_edge>((static_cast<int>(edge) + 2) % 4);
}

// The edges that are cut: all but the one the page is bound at.
std::vector<seen_edge> cut_edges(seen_edge bound_at)
{
    std::vector<seen_edge> edges;
    for (const seen_edge edge : {seen_edge::left, seen_edge::top, seen_edge::right, seen_edge::bottom}) {
        if (edge != bound_at) {
            edges.push_back(edge);
        }
    }
    return edges;
}

double& coordinate_of(rectangle& box, seen_edge edge)
{
    switch (edge) {
    case seen_edge::left:
        return box.llx;
    case seen_edge::top:
        return box.ury;
    case seen_edge::right:
        return box.urx;
    default:
        return box.lly;
    }
}

} // namespace

bool cut_to_page(const rectangle& page, const rectangle& cell)
{
    // Less than this is the rounding of fitting a page of the cell's shape.
    constexpr double rounding = 0.5;
    return page.llx - cell.llx > rounding || page.lly - cell.lly > rounding || cell.urx - page.urx > rounding ||
           cell.ury - page.ury > rounding;
}

rectangle cut_page_area(const booklet_plan& plan, const rectangle& area, const rectangle& cell, seen_edge bound_at)
{
    rectangle within = area;
    if (!plan.marks.cuts) {
        return within;
    }
    rectangle clear = cell;
    for (const seen_edge edge : cut_edges(bound_at)) {
        const outward out = outward_of(edge);
        coordinate_of(clear, edge) -= (out.x + out.y) * (crop_gap + crop_length);
    }
    within.llx = std::max(within.llx, clear.llx);
    within.lly = std::max(within.lly, clear.lly);
    within.urx = std::min(within.urx, clear.urx);
    within.ury = std::min(within.ury, clear.ury);
    return within;
}

std::string crop_marks(const booklet_plan& plan, const rectangle& page, seen_edge bound_at)
{
    if (!plan.marks.cuts) {
        return {};
    }
    rectangle box = page;
    const seen_edge fore_edge = opposite(bound_at);
    const outward fore = outward_of(fore_edge);
    std::string content;
    // At each corner of the edge opposite the bound one, the lines of both
    // edges that meet there, each continued outwards.
    for (const seen_edge side : cut_edges(bound_at)) {
        if (side == fore_edge) {
            continue;
        }
        const outward out = outward_of(side);
        const double x = fore.x != 0 ? coordinate_of(box, fore_edge) : coordinate_of(box, side);
        const double y = fore.y != 0 ? coordinate_of(box, fore_edge) : coordinate_of(box, side);
        for (const outward along : {fore, out}) {
            content += point_of(x + along.x * crop_gap, y + along.y * crop_gap) + " m " +
                       point_of(x + along.x * (crop_gap + crop_length), y + along.y * (crop_gap + crop_length)) +
                       " l S\n";
        }
    }
    return content;
}

rectangle page_area(const booklet_plan& plan, const planned_side& side, const sheet_format& sheet,
                    const rectangle& cell)
{
    const sheet_marks& marks = plan.marks;
    rectangle area = cell;
    if (!marks.any()) {
        return area;
    }
    const std::vector<side_line> lines = lines_on(plan, side, sheet);
    for (const side_line& line : lines) {
        if (!marked(plan, line)) {
            continue;
        }
        double& low = line.vertical ? area.lly : area.llx;
        double& high = line.vertical ? area.ury : area.urx;
        const double length = line.vertical ? sheet.height : sheet.width;
        if (line.reaches_low_edge && (line.vertical ? cell.lly : cell.llx) < near) {
            low = std::max(low, edge_room);
        }
        if (line.reaches_high_edge && (line.vertical ? cell.ury : cell.urx) > length - near) {
            high = std::min(high, length - edge_room);
        }
    }
    if ((marks.sewing || marks.collation) && has_spine(plan)) {
        for (const side_line& line : lines) {
            if (line.cut) {
                continue;
            }
            double& low = line.vertical ? area.llx : area.lly;
            double& high = line.vertical ? area.urx : area.ury;
            const double cell_low = line.vertical ? cell.llx : cell.lly;
            const double cell_high = line.vertical ? cell.urx : cell.ury;
            if (std::abs(cell_low - line.at) < near) {
                low = std::max(low, line.at + spine_room);
            }
            if (std::abs(cell_high - line.at) < near) {
                high = std::min(high, line.at - spine_room);
            }
        }
    }
    return area;
}

std::string side_marks::of(const planned_side& side, const std::string& page_marks)
{
    const sheet_marks& marks = plan_.marks;
    if (!marks.any()) {
        return {};
    }
    std::string content = page_marks;
    if (side.outside) {
        if (!edges_) {
            edges_ = edge_marks(side);
        }
        content += *edges_;
    }
    if (marks.collation && has_spine(plan_) && side.outside && outermost(plan_, side)) {
        content += collation_mark(spine_between(plan_, side, sheet_, 1, plan_.folding.pages()), side.signature,
                                  plan_.signatures.size());
    }
    if (marks.sewing && has_spine(plan_) && holds_middle_spread(plan_.folding, side.outside) &&
        innermost(plan_, side)) {
        if (!sewing_) {
            sewing_ = sewing_marks_of(side);
        }
        content += *sewing_;
    }
    if (content.empty()) {
        return {};
    }
    return "q 0 g 0 G " + number(line_width) + " w\n" + content + "Q\n";
}

std::string side_marks::edge_marks(const planned_side& side) const
{
    std::string content;
    for (const side_line& line : lines_on(plan_, side, sheet_)) {
        if (plan_.marks.cuts && line.cut) {
            content += edge_ticks(line, sheet_);
        } else if (plan_.marks.folds && folded_along(plan_, line)) {
            content += "[2 2] 0 d\n" + edge_ticks(line, sheet_) + "[] 0 d\n";
        }
    }
    return content;
}

std::string side_marks::sewing_marks_of(const planned_side& side) const
{
    const std::int32_t middle = plan_.folding.cells();
    return sewing_marks(spine_between(plan_, side, sheet_, middle, middle + 1), sewing_stations(plan_, sheet_),
                        plan_.marks.sewing_margin * millimetre);
}

bool marks_need_font(const booklet_plan& plan, const planned_side& side)
{
    return plan.marks.collation && has_spine(plan) && side.outside && outermost(plan, side);
}

std::int32_t sewing_stations(const booklet_plan& plan, const sheet_format& sheet)
{
    if (plan.marks.sewing_stations > 0) {
        return plan.marks.sewing_stations;
    }
    constexpr double a5_height = 210 * millimetre;
    constexpr std::int32_t on_a5 = 3;
    // The spine is as long as the pages are high.
    const bool pages_upright = folding_model::front_page(plan.folding).quarter_turns % 2 == 0;
    const double length = pages_upright ? sheet.height / plan.folding.rows : sheet.width / plan.folding.columns;
    return std::clamp(static_cast<std::int32_t>(std::lround(on_a5 * length / a5_height)), 2, 8);
}

} // namespace bogenlauf::imposer
