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
            const std::int32_t in_signature = page_in_its_signature(sheet, cell, at % scheme.columns, outside);
            const std::int32_t page = sheet.folded.pages_before + in_signature;
            side.pages.push_back({page, plan_.booklet_pages[static_cast<std::size_t>(page - 1)], at % scheme.columns,
                                  at / scheme.columns, cell.quarter_turns,
                                  bound_at_left(in_signature, settings_.right_to_left),
                                  creep_shift(settings_.creep, sheet)});
        }
        return side;
    }

private:
    // The page of the cell within its signature, its stack or its zine,
    // from 1; its parity is that of its page of the booklet.
    [[nodiscard]] std::int32_t page_in_its_signature(const sheet_in_signature& sheet, const cell_page& cell,
                                                     int column, bool outside) const
    {
        switch (plan_.layout) {
        case binding_layout::cut_and_stack:
            return page_in_cut_stack(sheet.signature_sheets, sheet.in_signature, column, outside,
                                     settings_.right_to_left);
        case binding_layout::zine:
            return cell.page;
        case binding_layout::folded:
            break;
        }
        return page_in_signature(plan_.folding, sheet.folded.size, sheet.in_signature, cell.page);
    }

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

// Where each side is written, so that what shows a side can find it in the
// files.
void number_the_written_sides(booklet_plan& plan)
{
    for (std::size_t output = 0; output < plan.outputs.size(); ++output) {
        std::int32_t page = 0;
        for (planned_side& side : plan.outputs[output]) {
            side.output = static_cast<std::int32_t>(output);
            side.page_in_output = page++;
        }
    }
}

// Each sheet a zine, printed on one side in one pass.
booklet_plan zine_plan(const imposing_settings& settings, std::vector<std::int32_t> booklet_pages)
{
    booklet_plan plan{zine_scheme(settings.right_to_left), std::move(booklet_pages), {}, {}, false, false,
                      binding_layout::zine, zine_lines(), settings.marks};
    const signatures zines = in_signatures(plan.size(), 1, zine_pages);
    plan.signatures = signatures_of(zines, zine_pages);
    const side_planner side_of(settings, plan);
    std::vector<planned_side>& sides = plan.outputs.emplace_back();
    for_each_sheet(zines, zine_pages, one_sided_pass_order(settings.printed_side_up),
                   [&](const sheet_in_signature& sheet) { sides.push_back(side_of(sheet, true, false)); });
    plan.finished_stack_turned_over = one_sided_pass_turned_over(settings.printed_side_up);
    number_the_written_sides(plan);
    return plan;
}

} // namespace

std::int32_t pages_per_sheet(const imposing_settings& settings)
{
    return settings.layout == binding_layout::zine ? zine_pages : 4;
}

booklet_plan plan_booklet(const imposing_settings& settings, std::vector<std::int32_t> booklet_pages)
{
    if (settings.layout == binding_layout::zine) {
        return zine_plan(settings, std::move(booklet_pages));
    }
    booklet_plan plan{scheme_of(folding::folio, settings.right_to_left), std::move(booklet_pages), {}, {}, false, false,
                      settings.layout, {}, settings.marks};
    plan.lines = settings.layout == binding_layout::cut_and_stack ? cut_and_stack_lines()
                                                                   : folded_sheet_lines(plan.folding);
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
    number_the_written_sides(plan);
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
            // A zine's inside is blank.
            const planned_side* inside = inside_of_sheet[static_cast<std::size_t>(side.sheet)];
            sheets.push_back({side, inside != nullptr ? *inside : planned_side{side.sheet, side.signature, false, false, {}}});
        }
    }
    return sheets;
}

} // namespace bogenlauf::imposer
