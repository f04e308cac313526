// Draws the marks of one sheet of blank pages folded by any scheme, for the
// tests: the plan as bogenlauf-pdf makes it, its folding replaced by the
// scheme and its two sides' cells taken from the scheme, so that the marks
// can be read back for schemes the plan does not make itself. The first
// page is the sheet's outside, the second its inside, as they are seen.
//   draw_marks PATH folio|quarto|octavo|sixteenmo MARKS
#include <array>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include <qpdf/QPDFWriter.hh>

#include "booklet/folding.hpp"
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

} // namespace

int main(int argument_count, char** arguments)
{
    if (argument_count != 4) {
        static_cast<void>(std::fputs("usage: draw_marks PATH folio|quarto|octavo|sixteenmo MARKS\n", stderr));
        return 1;
    }
    const std::string kind = arguments[2];
    const folding folded = kind == "quarto"      ? folding::quarto
                           : kind == "octavo"    ? folding::octavo
                           : kind == "sixteenmo" ? folding::sixteenmo
                                                 : folding::folio;
    const option_value<sheet_marks> marks = read_marks({}, arguments[3]);
    if (const auto* refused = std::get_if<user_text>(&marks)) {
        static_cast<void>(std::fprintf(stderr, "draw_marks: %s\n", refused->spelled(spelling::umlauts).c_str()));
        return 1;
    }
    imposing_settings settings;
    settings.marks = std::get<sheet_marks>(marks);
    booklet_plan plan = plan_booklet(settings, std::vector<std::int32_t>(4, 0));
    plan.folding = scheme_of(folded, false);
    plan.booklet_pages.assign(static_cast<std::size_t>(plan.folding.pages()), 0);
    plan.signatures = {{0, 1, 1, plan.folding.pages()}};
    const std::vector<planned_side> sides{side_of(plan.folding, true), side_of(plan.folding, false)};
    const placed_sides placed = place_sides(document_to_impose{}, plan, sides, a4_sheet);
    QPDFWriter writer(*placed.made, arguments[1]);
    writer.write();
    return 0;
}
