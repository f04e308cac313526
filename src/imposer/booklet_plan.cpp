#include "imposer/booklet_plan.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "booklet/printing_order.hpp"
#include "imposer/sheet_format.hpp"

namespace bogenlauf::imposer {

namespace {

// Within each signature the pages of the inner sheets move towards the
// spine in equal steps, the innermost by the whole creep: folded, the inner
// sheets stand out at the fore-edge by about that much. A paper thickness
// adds one thickness for every sheet folded around the sheet: each sheet
// wraps around the ones inside it, and stands out beyond the one around it
// by about its thickness (the printers' rule; a round spine takes a little
// less, and a little too much shift only narrows the margin at the spine).
double creep_shift(const imposing_settings& settings, const sheet_in_signature& sheet)
{
    const double from_thickness = settings.paper_thickness * sheet.in_signature;
    if (sheet.signature_sheets < 2) {
        return from_thickness * points_per_millimetre;
    }
    return (settings.creep * sheet.in_signature / (sheet.signature_sheets - 1) + from_thickness) *
           points_per_millimetre;
}

// The binding offset moves every page away from the fold, against the
// creep's shift towards it.
double shift_towards_fold(const imposing_settings& settings, const sheet_in_signature& sheet)
{
    return creep_shift(settings, sheet) - settings.binding_offset * points_per_millimetre;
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
                                  shift_towards_fold(settings_, sheet)});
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

// The sheets of each signature that -l auto chooses from: a folio signature
// of fewer than 4 sheets makes a book of many thin signatures, one of more
// than 6 folds badly; a sheet folded twice or more is a signature of 8 pages
// or more already, and two of them nested are as thick as folding allows.
struct signature_range {
    std::int32_t fewest;
    std::int32_t most;
};

signature_range chosen_signature_range(std::int32_t pages_per_sheet)
{
    return pages_per_sheet == 4 ? signature_range{4, 6} : signature_range{1, 2};
}

// The sheets of each signature for -l auto: a booklet of no more sheets than
// the range's most is one signature; a larger one is made of signatures all
// alike, and the size from the range that leaves the fewest sheets blank to
// fill the last is taken; of sizes alike in that, the largest, which makes
// the fewest signatures to fold and sew.
std::int32_t chosen_signature_sheets(std::int32_t sheets, signature_range range)
{
    if (sheets <= range.most) {
        return std::max(sheets, 1);
    }
    std::int32_t chosen = range.most;
    for (std::int32_t size = range.most; size >= range.fewest; --size) {
        const auto blank_sheets = [&](std::int32_t of) { return round_up_to_multiple(sheets, of) - sheets; };
        if (blank_sheets(size) < blank_sheets(chosen)) {
            chosen = size;
        }
    }
    return chosen;
}

// Blank pages where the booklet has them: after the document's pages, or
// before its last page where that stays the back cover.
void add_blank_pages(std::vector<std::int32_t>& pages, std::int32_t count, bool back_cover_last)
{
    const auto at = back_cover_last && !pages.empty() ? pages.end() - 1 : pages.end();
    pages.insert(at, static_cast<std::size_t>(count), 0);
}

// Where the blank pages that fill the last sheet begin: after the
// document's pages, which are never blank, and before the back cover where
// the document's last page stays it.
std::size_t blank_pages_start(const std::vector<std::int32_t>& pages, bool back_cover_last)
{
    std::size_t at = pages.size() - (back_cover_last && !pages.empty() ? 1 : 0);
    while (at > 0 && pages[at - 1] == 0) {
        --at;
    }
    return at;
}

// The end leaves: blank leaves inside the cover. A cover printed apart
// wraps the whole booklet: the leaves are its first and last pages.
// Otherwise the cover is the booklet's first and last page: the front
// leaves follow the first page, and the back ones the document's pages,
// before the blank pages that fill the last sheet, so that a back cover of
// the document's last page stays outside them.
std::vector<page_run> add_end_leaves(std::vector<std::int32_t>& pages, const imposing_settings& settings)
{
    if (settings.end_leaves == 0 || pages.empty()) {
        return {};
    }
    const std::int32_t leaf_pages = 2 * settings.end_leaves;
    const auto back = static_cast<std::int32_t>(
        settings.separate_cover ? pages.size()
                                : std::max<std::size_t>(blank_pages_start(pages, settings.back_cover_last), 1));
    const std::int32_t front = settings.separate_cover ? 0 : 1;
    pages.insert(pages.begin() + back, static_cast<std::size_t>(leaf_pages), 0);
    pages.insert(pages.begin() + front, static_cast<std::size_t>(leaf_pages), 0);
    return {{front + 1, leaf_pages}, {back + leaf_pages + 1, leaf_pages}};
}

// The sheets of each signature, and the booklet's pages with the blank
// pages that fill the last signature for -l auto.
std::int32_t signature_sheets_of(const imposing_settings& settings, const folding_scheme& scheme,
                                 std::vector<std::int32_t>& pages)
{
    // A sheet folded more than once is a signature of its own unless -l
    // nests more of them.
    if (settings.sheets_per_signature != signature_sheets_chosen) {
        return settings.sheets_per_signature == 0 && scheme.folds > 1 ? 1 : settings.sheets_per_signature;
    }
    const std::int32_t pages_per_sheet = scheme.pages();
    const auto page_count = static_cast<std::int32_t>(pages.size()) + end_leaf_pages(settings);
    const std::int32_t sheets = (page_count + pages_per_sheet - 1) / pages_per_sheet;
    const std::int32_t chosen = chosen_signature_sheets(sheets, chosen_signature_range(pages_per_sheet));
    add_blank_pages(pages, round_up_to_multiple(page_count, pages_per_sheet * chosen) - page_count,
                    settings.back_cover_last);
    return chosen;
}

} // namespace

std::int32_t pages_per_sheet(const imposing_settings& settings)
{
    return settings.layout == binding_layout::zine ? zine_pages : scheme_of(settings.sheet_folding, false).pages();
}

std::int32_t end_leaf_pages(const imposing_settings& settings)
{
    return 4 * settings.end_leaves;
}

booklet_plan plan_booklet(const imposing_settings& settings, std::vector<std::int32_t> booklet_pages)
{
    if (settings.layout == binding_layout::zine) {
        return zine_plan(settings, std::move(booklet_pages));
    }
    booklet_plan plan{scheme_of(settings.sheet_folding, settings.right_to_left), std::move(booklet_pages), {}, {},
                      false, false, settings.layout, {}, settings.marks};
    plan.lines = settings.layout == binding_layout::cut_and_stack ? cut_and_stack_lines()
                                                                   : folded_sheet_lines(plan.folding);
    const std::int32_t pages_per_sheet = plan.folding.pages();
    const std::int32_t signature_sheets = signature_sheets_of(settings, plan.folding, plan.booklet_pages);
    plan.end_leaves = add_end_leaves(plan.booklet_pages, settings);
    const signatures booklet = in_signatures(plan.size(), signature_sheets, pages_per_sheet);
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
    plan.margin = settings.margin * points_per_millimetre;
    plan.scaling = settings.scaling;
    return plan;
}

booklet_plan plan_cover(const imposing_settings& settings, std::int32_t cover_pages)
{
    // The printer's options hold for the cover too; the booklet's shape,
    // its signatures, leaves and creep, does not.
    imposing_settings one_sheet = settings;
    one_sheet.sheets_per_signature = 0;
    one_sheet.back_cover_last = false;
    one_sheet.creep = 0;
    one_sheet.paper_thickness = 0;
    one_sheet.end_leaves = 0;
    one_sheet.separate_cover = false;
    one_sheet.layout = binding_layout::folded;
    one_sheet.sheet_folding = folding::folio;
    std::vector<std::int32_t> pages(static_cast<std::size_t>(most_cover_pages), 0);
    for (std::int32_t page = 1; page <= std::min(cover_pages, most_cover_pages); ++page) {
        pages[static_cast<std::size_t>(page - 1)] = page;
    }
    return plan_booklet(one_sheet, std::move(pages));
}

std::vector<std::int32_t> each_document_on_a_right_hand_page(const std::vector<std::int32_t>& selected,
                                                             const std::vector<std::int32_t>& pages_before)
{
    const auto document_of = [&](std::int32_t page) {
        return std::upper_bound(pages_before.begin(), pages_before.end(), page - 1) - pages_before.begin();
    };
    std::vector<std::int32_t> pages;
    for (const std::int32_t page : selected) {
        if (!pages.empty() && document_of(page) != document_of(pages.back()) && pages.size() % 2 == 1) {
            pages.push_back(0);
        }
        pages.push_back(page);
    }
    return pages;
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
