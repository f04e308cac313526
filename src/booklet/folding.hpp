// How one sheet is folded into a signature: which page of the folded sheet
// lands in which cell of either side, and which way up. Worked out from a
// model of the folding itself rather than typed in: the sheet lies with its
// outside up, is folded in the middle again and again, each fold across the
// one before, the half without page 1 going behind each time; the folded
// block is then cut open wherever a fold lies but at the spine, and its
// leaves are numbered from the top, as a reader turns them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace bogenlauf {

// A sheet folded once (two pages a side), twice, three or four times.
enum class folding { folio, quarto, octavo, sixteenmo };

inline constexpr int most_folds = 4;
inline constexpr int most_cells = 16; // of one side

// A direction in the plane of a side as it is seen: x to the right, y
// downwards; each of them -1, 0 or 1.
struct plane_direction {
    int x;
    int y;

    constexpr bool operator==(const plane_direction& other) const { return x == other.x && y == other.y; }
};

// One page in its cell: its number in the folded sheet, from 1, and its
// top as quarter turns clockwise from the top of the side as it is seen.
struct cell_page {
    std::int32_t page;
    int quarter_turns;
};

// Where a fold ends up on the folded block, seen from its front page.
enum class fold_edge { spine, fore_edge, head, foot };

struct folding_scheme {
    int columns;
    int rows;
    int folds;
    // Each fold along a vertical line (parallel to the sheet's short
    // edges, as the outside is seen), or else a horizontal one.
    std::array<bool, most_folds> vertical;
    // Where each fold ends up: the last is the spine, the others are cut.
    std::array<fold_edge, most_folds> lies_at;
    // The cells of the outside, and of the inside as it is seen once the
    // sheet is turned over around its short edge, each row by row from the
    // top left.
    std::array<cell_page, most_cells> outside;
    std::array<cell_page, most_cells> inside;

    [[nodiscard]] constexpr int cells() const { return columns * rows; }
    [[nodiscard]] constexpr std::int32_t pages() const { return 2 * columns * rows; }
};

namespace folding_model {

// A cell of the sheet on its way through the folds.
struct folded_cell {
    int x;            // its place in the folded block, in cells
    int y;
    int layer;        // from the bottom of the block
    plane_direction own_axes; // the cell's x and y in the block's: 1 or -1 each
    bool outside_up;
};

struct folded_block {
    int cells_in_all;
    int width; // in cells
    int height;
    int layers;
    std::array<folded_cell, most_cells> cells;
    // The edge of the block where each fold lies.
    std::array<plane_direction, most_folds> fold_at;
};

constexpr folded_block unfolded(int columns, int rows)
{
    folded_block block{columns * rows, columns, rows, 1, {}, {}};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int at = row * columns + column;
            block.cells[static_cast<std::size_t>(at)] = {column, row, 0, {1, 1}, true};
        }
    }
    return block;
}

// Folds the block in the middle of its width (`vertical`) or height, the
// first half (left or top) or the second going behind the other.
constexpr void fold_in_the_middle(folded_block& block, int fold, bool vertical, bool first_half_behind)
{
    const int extent = vertical ? block.width : block.height;
    const int half = extent / 2;
    for (int at = 0; at < block.cells_in_all; ++at) {
        folded_cell& cell = block.cells[static_cast<std::size_t>(at)];
        int& place = vertical ? cell.x : cell.y;
        const bool in_first_half = place < half;
        if (in_first_half == first_half_behind) {
            place = extent - 1 - place - (first_half_behind ? half : 0);
            cell.layer = block.layers - 1 - cell.layer;
            (vertical ? cell.own_axes.x : cell.own_axes.y) *= -1;
            cell.outside_up = !cell.outside_up;
        } else {
            place -= first_half_behind ? half : 0;
            cell.layer += block.layers;
        }
    }
    // A fold lying on the side of the half that goes behind comes to the
    // other side; the new fold lies where that half was.
    for (int earlier = 0; earlier < fold; ++earlier) {
        plane_direction& edge = block.fold_at[static_cast<std::size_t>(earlier)];
        int& along = vertical ? edge.x : edge.y;
        if (along == (first_half_behind ? -1 : 1)) {
            along = -along;
        }
    }
    const int towards = first_half_behind ? -1 : 1;
    block.fold_at[static_cast<std::size_t>(fold)] = vertical ? plane_direction{towards, 0} : plane_direction{0, towards};
    (vertical ? block.width : block.height) = half;
    block.layers *= 2;
}

constexpr int quarter_turns_of(plane_direction top)
{
    return top.y < 0 ? 0 : top.x > 0 ? 1 : top.y > 0 ? 2 : 3;
}

constexpr fold_edge edge_named(plane_direction edge, plane_direction spine, plane_direction head)
{
    return edge == spine ? fold_edge::spine
           : edge == head ? fold_edge::head
           : edge.x == -spine.x && edge.y == -spine.y ? fold_edge::fore_edge
                                                      : fold_edge::foot;
}

// The scheme of one way of folding, `behind` telling for each fold whether
// its first half goes behind; none where its front page would not open
// with the spine on the reader's left (or right, `right_to_left`) and its
// head at the fold before the last.
constexpr bool scheme_of_folding(int columns, int rows, int folds, unsigned behind, bool right_to_left,
                                 folding_scheme& scheme)
{
    folded_block block = unfolded(columns, rows);
    scheme = {columns, rows, folds, {}, {}, {}, {}};
    // The first fold halves the long edge of the landscape sheet.
    for (int fold = 0; fold < folds; ++fold) {
        scheme.vertical[static_cast<std::size_t>(fold)] = fold % 2 == 0;
        fold_in_the_middle(block, fold, fold % 2 == 0, ((behind >> fold) & 1U) != 0);
    }
    const plane_direction spine = block.fold_at[static_cast<std::size_t>(folds - 1)];
    const plane_direction head = folds > 1 ? block.fold_at[static_cast<std::size_t>(folds - 2)] : plane_direction{0, -1};
    // Seen on the front page, its right is its top turned a quarter clockwise.
    const plane_direction right{-head.y, head.x};
    const bool spine_on_the_right = spine == right;
    if (spine_on_the_right != right_to_left) {
        return false;
    }
    for (int fold = 0; fold < folds; ++fold) {
        scheme.lies_at[static_cast<std::size_t>(fold)] =
            edge_named(block.fold_at[static_cast<std::size_t>(fold)], spine, head);
    }
    const int cells = columns * rows;
    for (int at = 0; at < cells; ++at) {
        const folded_cell& cell = block.cells[static_cast<std::size_t>(at)];
        const int column = at % columns;
        const int row = at / columns;
        const std::int32_t leaf = block.layers - 1 - cell.layer; // from the top
        const std::int32_t page_up = 2 * leaf + 1;
        // The head in the sheet's own axes, as its outside is seen; the
        // inside is seen turned over around the short edge.
        const plane_direction top{cell.own_axes.x * head.x, cell.own_axes.y * head.y};
        const plane_direction top_inside{-top.x, top.y};
        scheme.outside[static_cast<std::size_t>(at)] = {cell.outside_up ? page_up : page_up + 1,
                                                         quarter_turns_of(top)};
        const int seen_from_inside = row * columns + columns - 1 - column;
        scheme.inside[static_cast<std::size_t>(seen_from_inside)] = {cell.outside_up ? page_up + 1 : page_up,
                                                                     quarter_turns_of(top_inside)};
    }
    return true;
}

} // namespace folding_model

constexpr int folds_of(folding kind)
{
    return static_cast<int>(kind) + 1;
}

namespace folding_model {

// The sheet turned by half a turn in its plane, both sides alike.
constexpr void turn_by_half_a_turn(folding_scheme& scheme)
{
    for (std::array<cell_page, most_cells>* side : {&scheme.outside, &scheme.inside}) {
        std::array<cell_page, most_cells> turned = *side;
        for (int at = 0; at < scheme.cells(); ++at) {
            const cell_page& page = (*side)[static_cast<std::size_t>(scheme.cells() - 1 - at)];
            turned[static_cast<std::size_t>(at)] = {page.page, (page.quarter_turns + 2) % 4};
        }
        *side = turned;
    }
}

constexpr const cell_page& front_page(const folding_scheme& scheme)
{
    std::size_t at = 0;
    while (scheme.outside[at].page != 1) {
        ++at;
    }
    return scheme.outside[at];
}

} // namespace folding_model

// The scheme of `kind`: the first way of folding, in a fixed order, that
// opens as a booklet does, turned so that the front page stands upright or
// on its left side, as the conventional schemes show it.
constexpr folding_scheme scheme_of(folding kind, bool right_to_left)
{
    const int folds = folds_of(kind);
    const int columns = folds <= 2 ? 2 : 4;
    const int rows = folds == 1 ? 1 : folds <= 3 ? 2 : 4;
    folding_scheme scheme{};
    unsigned behind = 0;
    while (!folding_model::scheme_of_folding(columns, rows, folds, behind, right_to_left, scheme)) {
        ++behind;
    }
    if (folding_model::front_page(scheme).quarter_turns >= 2) {
        folding_model::turn_by_half_a_turn(scheme);
    }
    return scheme;
}

// Page `page_in_sheet` of the sheet `sheet` of a signature of `pages`
// pages, whose folded sheets nest inside one another, the first outermost:
// each sheet has the first half of its pages at the front of the
// signature and the second half at its back.
constexpr std::int32_t page_in_signature(const folding_scheme& scheme, std::int32_t pages, std::int32_t sheet,
                                         std::int32_t page_in_sheet)
{
    const std::int32_t half = scheme.cells();
    return page_in_sheet <= half ? sheet * half + page_in_sheet
                                 : pages - sheet * half - (scheme.pages() - page_in_sheet);
}

// A line across the unfolded sheet where a fold lies, as its outside is
// seen: a vertical line at `position` of the width from the left, or a
// horizontal one at `position` of the height from the top.
struct fold_line {
    int fold;    // the fold that makes it, from 0
    bool vertical;
    double position;
    bool cut;    // cut open once folded; the spine is not
};

// The lines of every fold, in the order they are folded: each fold halves
// the folded block again, so it lies on every middle between the lines of
// the folds before it that run the same way.
inline std::vector<fold_line> fold_lines(const folding_scheme& scheme)
{
    std::vector<fold_line> lines;
    int vertical_folds = 0;
    int horizontal_folds = 0;
    for (int fold = 0; fold < scheme.folds; ++fold) {
        const bool vertical = scheme.vertical[static_cast<std::size_t>(fold)];
        const int before = vertical ? vertical_folds++ : horizontal_folds++;
        const int parts = 1 << before;
        for (int part = 0; part < parts; ++part) {
            lines.push_back({fold, vertical, (2.0 * part + 1) / (2.0 * parts),
                             scheme.lies_at[static_cast<std::size_t>(fold)] != fold_edge::spine});
        }
    }
    return lines;
}

} // namespace bogenlauf
