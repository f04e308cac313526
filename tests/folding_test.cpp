// The folding schemes worked out from the model of folding: every page of
// a folded sheet once, each leaf's two pages on the two sides of one cell,
// today's folded booklet for a single fold, and the schemes bookbinders
// use for more folds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booklet/booklet.hpp"
#include "booklet/folding.hpp"

namespace bogenlauf::testing {
namespace {

const folding every_folding[] = {folding::folio, folding::quarto, folding::octavo, folding::sixteenmo};

// A side as "page+turns" cells row by row: "5v" for page 5 upside down,
// "4^" upright, "1>" with its top to the right, "8<" to the left.
std::vector<std::string> shown(const folding_scheme& scheme, const std::array<cell_page, most_cells>& side)
{
    std::vector<std::string> cells;
    for (int at = 0; at < scheme.cells(); ++at) {
        const cell_page& page = side[static_cast<std::size_t>(at)];
        cells.push_back(std::to_string(page.page) + "^>v<"[page.quarter_turns]);
    }
    return cells;
}

TEST(folding, every_page_once_and_each_leaf_on_one_cell)
{
    for (const folding kind : every_folding) {
        for (const bool right_to_left : {false, true}) {
            const folding_scheme scheme = scheme_of(kind, right_to_left);
            std::vector<std::int32_t> pages;
            for (int row = 0; row < scheme.rows; ++row) {
                for (int column = 0; column < scheme.columns; ++column) {
                    const int at = row * scheme.columns + column;
                    // The same cell seen from the inside, turned over around the short edge.
                    const int seen_from_inside = row * scheme.columns + scheme.columns - 1 - column;
                    const cell_page& out = scheme.outside[static_cast<std::size_t>(at)];
                    const cell_page& in = scheme.inside[static_cast<std::size_t>(seen_from_inside)];
                    EXPECT_EQ(std::min(out.page, in.page) % 2, 1) << static_cast<int>(kind);
                    EXPECT_EQ(std::max(out.page, in.page), std::min(out.page, in.page) + 1);
                    // Turned over around the short edge, a top to the side points the other way.
                    EXPECT_EQ(in.quarter_turns, out.quarter_turns % 2 == 0 ? out.quarter_turns : 4 - out.quarter_turns);
                    pages.push_back(out.page);
                    pages.push_back(in.page);
                }
            }
            std::sort(pages.begin(), pages.end());
            for (std::size_t at = 0; at < pages.size(); ++at) {
                EXPECT_EQ(pages[at], static_cast<std::int32_t>(at) + 1) << static_cast<int>(kind);
            }
            EXPECT_EQ(scheme.lies_at[static_cast<std::size_t>(scheme.folds - 1)], fold_edge::spine);
        }
    }
}

TEST(folding, a_single_fold_is_the_folded_booklet_of_the_tables)
{
    const folding_scheme scheme = scheme_of(folding::folio, false);
    for (const std::int32_t size : {4, 8, 40}) {
        for (std::int32_t sheet = 0; sheet < size / 4; ++sheet) {
            const auto page = [&](const std::array<cell_page, most_cells>& side, std::size_t at) {
                EXPECT_EQ(side[at].quarter_turns, 0);
                return page_in_signature(scheme, size, sheet, side[at].page);
            };
            EXPECT_EQ(page(scheme.outside, 0), outside_of_sheet(size, sheet).left);
            EXPECT_EQ(page(scheme.outside, 1), outside_of_sheet(size, sheet).right);
            EXPECT_EQ(page(scheme.inside, 0), inside_of_sheet(size, sheet).left);
            EXPECT_EQ(page(scheme.inside, 1), inside_of_sheet(size, sheet).right);
        }
    }
    // Opened from the right, the halves change places.
    const folding_scheme from_the_right = scheme_of(folding::folio, true);
    EXPECT_EQ(shown(scheme, from_the_right.outside), (std::vector<std::string>{"1^", "4^"}));
    EXPECT_EQ(shown(scheme, from_the_right.inside), (std::vector<std::string>{"3^", "2^"}));
}

TEST(folding, more_folds_give_the_schemes_bookbinders_use)
{
    const folding_scheme quarto = scheme_of(folding::quarto, false);
    // Seen with the sheet upright, page 1 at the bottom right and the heads
    // meeting at the first fold, which is cut open.
    EXPECT_EQ(shown(quarto, quarto.outside), (std::vector<std::string>{"8>", "5<", "1>", "4<"}));
    EXPECT_EQ(shown(quarto, quarto.inside), (std::vector<std::string>{"6>", "7<", "3>", "2<"}));
    const folding_scheme octavo = scheme_of(folding::octavo, false);
    EXPECT_EQ(shown(octavo, octavo.outside),
              (std::vector<std::string>{"5v", "12v", "9v", "8v", "4^", "13^", "16^", "1^"}));
    EXPECT_EQ(shown(octavo, octavo.inside),
              (std::vector<std::string>{"7v", "10v", "11v", "6v", "2^", "15^", "14^", "3^"}));
    EXPECT_EQ(octavo.lies_at[0], fold_edge::fore_edge);
    EXPECT_EQ(octavo.lies_at[1], fold_edge::head);
    EXPECT_EQ(scheme_of(folding::sixteenmo, false).pages(), 32);
}

TEST(folding, nested_sheets_take_their_pages_from_both_ends_of_the_signature)
{
    const folding_scheme octavo = scheme_of(folding::octavo, false);
    // Three octavo sheets nested: 48 pages, the second sheet holds 9 to 16
    // and 33 to 40.
    EXPECT_EQ(page_in_signature(octavo, 48, 1, 1), 9);
    EXPECT_EQ(page_in_signature(octavo, 48, 1, 8), 16);
    EXPECT_EQ(page_in_signature(octavo, 48, 1, 9), 33);
    EXPECT_EQ(page_in_signature(octavo, 48, 1, 16), 40);
    EXPECT_EQ(page_in_signature(octavo, 48, 2, 16), 32);
}

TEST(folding, each_fold_lies_on_the_middles_the_folds_before_it_left)
{
    // An octavo sheet: the first fold across the middle of the long edge,
    // the second across the short one, the third through both halves again.
    std::vector<std::string> lines;
    for (const fold_line& line : fold_lines(scheme_of(folding::octavo, false))) {
        lines.push_back(std::to_string(line.fold) + (line.vertical ? "|" : "-") + std::to_string(line.position) +
                        (line.cut ? " cut" : ""));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"0|0.500000 cut", "1-0.500000 cut", "2|0.250000", "2|0.750000"}));
}

} // namespace
} // namespace bogenlauf::testing
