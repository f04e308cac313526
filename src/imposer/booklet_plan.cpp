#include "imposer/booklet_plan.hpp"

#include <array>
#include <utility>

#include "booklet/printing_order.hpp"
#include "imposer/sheet_format.hpp"

namespace bogenlauf::imposer {

namespace {

// Within each signature the pages of the inner sheets move towards the
// spine in equal steps, the innermost by the whole creep: folded, the inner
// sheets stand out at the fore-edge by about that much.
double creep_shift(double creep, const sheet_in_signature& sheet)
{
    if (sheet.signature_sheets < 2) {
        return 0;
    }
    return creep * points_per_millimetre * sheet.in_signature / (sheet.signature_sheets - 1);
}

// A page on the right of a spread (an odd one) is bound at its left edge,
// one on the left at its right edge; the other way round in a booklet read
// from the right.
bool bound_at_left(std::int32_t page_in_sheet, bool right_to_left)
{
    return (page_in_sheet % 2 == 1) != right_to_left;
}

class side_planner {
public:
    side_planner(const imposing_settings& settings, const booklet_plan& plan) : settings_(settings), plan_(plan) {}

    [[nodiscard]] planned_side operator()(const sheet_in_signature& sheet, bool outside, bool turned) const
    {
        const folding_scheme& scheme = plan_.folding;
        const std::int32_t sheets_before =
            plan_.signatures[static_cast<std::size_t>(sheet.index)].first_sheet + sheet.in_signature;
        planned_side side{sheets_before, sheet.index, outside, turned, {}};
        const std::array<cell_page, most_cells>& cells = outside ? scheme.outside : scheme.inside;
        for (int at = 0; at < scheme.cells(); ++at) {
            const cell_page& cell = cells[static_cast<std::size_t>(at)];
            const std::int32_t page =
                sheet.folded.pages_before + page_in_signature(scheme, sheet.folded.size, sheet.in_signature, cell.page);
            side.pages.push_back({page, plan_.booklet_pages[static_cast<std::size_t>(page - 1)], at % scheme.columns,
                                  at / scheme.columns, cell.quarter_turns,
                                  bound_at_left(cell.page, settings_.right_to_left),
                                  creep_shift(settings_.creep, sheet)});
        }
        return side;
    }

private:
    const imposing_settings& settings_;
    const booklet_plan& plan_;
};

std::vector<planned_signature> signatures_of(const signatures& booklet, std::int32_t pages_per_sheet)
{
    std::vector<planned_signature> planned;
    std::int32_t sheets_before = 0;
    for (std::int32_t index = 0; index < signature_count(booklet); ++index) {
        const signature folded = signature_at(booklet, index);
        const std::int32_t sheets = folded.size / pages_per_sheet;
        planned.push_back({sheets_before, sheets, folded.pages_before + 1, folded.size});
        sheets_before += sheets;
    }
    return planned;
}

} // namespace

booklet_plan plan_booklet(const imposing_settings& settings, std::vector<std::int32_t> booklet_pages)
{
    booklet_plan plan{scheme_of(folding::folio, settings.right_to_left), std::move(booklet_pages), {}, {}, false, false};
    const std::int32_t pages_per_sheet = plan.folding.pages();
    const signatures booklet = in_signatures(plan.size(), settings.sheets_per_signature, pages_per_sheet);
    plan.signatures = signatures_of(booklet, pages_per_sheet);
    const side_planner side_of(settings, plan);
    const bool turn_second = settings.second_sides_turned;
    if (settings.duplex) {
        std::vector<planned_side>& sheets = plan.outputs.emplace_back();
        for_each_sheet(booklet, pages_per_sheet, duplex_order(settings.printed_side_up),
                       [&](const sheet_in_signature& sheet) {
                           sheets.push_back(side_of(sheet, true, false));
                           sheets.push_back(side_of(sheet, false, turn_second));
                       });
    } else {
        std::vector<planned_side>& first_pass = plan.outputs.emplace_back();
        for_each_sheet(booklet, pages_per_sheet, first_pass_order(settings.paper_turned, settings.bottom_sheet_first),
                       [&](const sheet_in_signature& sheet) { first_pass.push_back(side_of(sheet, true, false)); });
        std::vector<planned_side>& second_pass = plan.outputs.emplace_back();
        for_each_sheet(booklet, pages_per_sheet, second_pass_order(settings.printed_side_up),
                       [&](const sheet_in_signature& sheet) {
                           second_pass.push_back(side_of(sheet, false, turn_second));
                       });
        plan.turned_over_between_passes = turned_over_between_passes(settings.paper_turned, settings.printed_side_up);
    }
    plan.finished_stack_turned_over = finished_stack_turned_over(settings.duplex, settings.printed_side_up);
    return plan;
}

std::vector<planned_sheet> sheets_as_first_printed(const booklet_plan& plan)
{
    std::vector<const planned_side*> inside_of_sheet(static_cast<std::size_t>(plan.sheets()), nullptr);
    for (const std::vector<planned_side>& output : plan.outputs) {
        for (const planned_side& side : output) {
            if (!side.outside) {
                inside_of_sheet[static_cast<std::size_t>(side.sheet)] = &side;
            }
        }
    }
    std::vector<planned_sheet> sheets;
    for (const planned_side& side : plan.outputs.front()) {
        if (side.outside) {
            sheets.push_back({side, *inside_of_sheet[static_cast<std::size_t>(side.sheet)]});
        }
    }
    return sheets;
}

} // namespace bogenlauf::imposer
