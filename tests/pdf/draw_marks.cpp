// Draws the marks of one sheet of blank pages folded by any scheme or laid
// out by any layout, for the tests: the plan as bogenlauf-pdf makes it, for
// a folding scheme with its folding replaced by the scheme and its two
// sides' cells taken from the scheme, so that the marks can be read back
// for schemes the plan does not make itself. The first page is the sheet's
// outside, the second its inside where the layout prints one, as they are
// seen.
//   draw_marks PATH folio|quarto|octavo|sixteenmo|cut_and_stack|zine MARKS
#include <array>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include <qpdf/QPDFWriter.hh>

#include "booklet/folding.hpp"
#include "booklet/layouts.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/option_values.hpp"
#include "imposer/sheet_pages.hpp"

namespace {

using namespace bogenlauf;
using namespace bogenlauf::imposer;

planned_side side_of(const folding_scheme& scheme, bool outside)
{
    planned_side side{0, 0, outside, false, {}};
    const std::array<cell_page, most_cells>& cells = outside ? scheme.outside : scheme.inside;
    for (int at = 0; at < scheme.cells(); ++at) {
        const cell_page& cell = cells[static_cast<std::size_t>(at)];
        side.pages.push_back(
            {cell.page, 0, at % scheme.columns, at / scheme.columns, cell.quarter_turns, cell.page % 2 == 1, 0});
    }
    return side;
}

// The first sheet's sides of a plan made by the settings' layout: the
// outside and, where the layout prints one, the inside.
std::vector<planned_side> first_sheet(const booklet_plan& plan)
{
    std::vector<planned_side> sides{plan.outputs.front().front()};
    if (plan.outputs.size() > 1) {
        for (const planned_side& side : plan.outputs[1]) {
            if (side.sheet == 0) {
                sides.push_back(side);
            }
        }
    }
    return sides;
}

} // namespace

int main(int argument_count, char** arguments)
{
    if (argument_count != 4) {
        static_cast<void>(std::fputs(
            "usage: draw_marks PATH folio|quarto|octavo|sixteenmo|cut_and_stack|zine MARKS\n", stderr));
        return 1;
    }
    const std::string kind = arguments[2];
    const option_value<sheet_marks> marks = read_marks({}, arguments[3]);
    if (const auto* refused = std::get_if<user_text>(&marks)) {
        static_cast<void>(std::fprintf(stderr, "draw_marks: %s\n", refused->spelled(spelling::umlauts).c_str()));
        return 1;
    }
    imposing_settings settings;
    settings.marks = std::get<sheet_marks>(marks);
    settings.layout = kind == "cut_and_stack" ? binding_layout::cut_and_stack
                      : kind == "zine"        ? binding_layout::zine
                                              : binding_layout::folded;
    booklet_plan plan =
        plan_booklet(settings, std::vector<std::int32_t>(static_cast<std::size_t>(pages_per_sheet(settings)), 0));
    std::vector<planned_side> sides = first_sheet(plan);
    if (settings.layout == binding_layout::folded) {
        const folding folded = kind == "quarto"      ? folding::quarto
                               : kind == "octavo"    ? folding::octavo
                               : kind == "sixteenmo" ? folding::sixteenmo
                                                     : folding::folio;
        plan.folding = scheme_of(folded, false);
        plan.lines = folded_sheet_lines(plan.folding);
        plan.booklet_pages.assign(static_cast<std::size_t>(plan.folding.pages()), 0);
        plan.signatures = {{0, 1, 1, plan.folding.pages()}};
        sides = {side_of(plan.folding, true), side_of(plan.folding, false)};
    }
    const placed_sides placed = place_sides(document_to_impose{}, plan, sides, a4_sheet);
    QPDFWriter writer(*placed.made, arguments[1]);
    writer.write();
    return 0;
}
