// The printing order of a booklet: which side goes through the printer
// when. The table writers and the imposer both take their sides from here, so
// that a table and an imposed booklet can never disagree.
//
// The sheets of a booklet are numbered from its front: 0 is the outermost
// sheet of the first signature, then come its inner sheets, then those of the
// next signature. Every pass takes them forwards or backwards: a printer
// lands each sheet on top of the one printed before it, so the order of a
// pass decides which sheet ends up on top.
#pragma once

#include <cstdint>

#include "booklet/booklet.hpp"

namespace bogenlauf {

// Forwards or backwards through the booklet: in one signature, the
// outermost or the innermost sheet first.
enum class sheet_order { first_sheet_first, last_sheet_first };

struct folded_sheet {
    side outside;
    side inside;
    std::int32_t in_signature;     // 0 for the outermost sheet of its signature
    std::int32_t signature_sheets; // the sheets of its signature
};

// The sheets of one signature in `order`: `visit(row, sheet, last)`, rows
// counting on from `rows_before`; `last` only in the last signature.
template <typename VisitSheet>
constexpr void for_each_sheet_of(const signature& folded, sheet_order order, std::int32_t rows_before,
                                 bool last_signature, VisitSheet visit)
{
    const bool forwards = order == sheet_order::first_sheet_first;
    const std::int32_t sheets = sheet_count(folded.size);
    for (std::int32_t row = 1; row <= sheets; ++row) {
        const std::int32_t sheet = forwards ? row - 1 : sheets - row;
        visit(rows_before + row,
              folded_sheet{outside_of_sheet(folded, sheet), inside_of_sheet(folded, sheet), sheet, sheets},
              last_signature && row == sheets);
    }
}

// A sheet of a booklet in signatures, whatever its sides hold: the
// signature and the sheet's place in it.
struct sheet_in_signature {
    signature folded;
    std::int32_t index;            // of the signature, from 0
    std::int32_t in_signature;     // 0 for the outermost sheet of its signature
    std::int32_t signature_sheets; // the sheets of its signature
};

// Every sheet of the booklet in `order`, each of `pages_per_sheet` pages:
// `visit(sheet)`.
template <typename VisitSheet>
constexpr void for_each_sheet(const signatures& booklet, std::int32_t pages_per_sheet, sheet_order order,
                              VisitSheet visit)
{
    const bool forwards = order == sheet_order::first_sheet_first;
    const std::int32_t count = signature_count(booklet);
    for (std::int32_t step = 0; step < count; ++step) {
        const std::int32_t index = forwards ? step : count - 1 - step;
        const signature folded = signature_at(booklet, index);
        const std::int32_t sheets = folded.size / pages_per_sheet;
        for (std::int32_t row = 1; row <= sheets; ++row) {
            visit(sheet_in_signature{folded, index, forwards ? row - 1 : sheets - row, sheets});
        }
    }
}

// The second pass of single-sided printing prints the inside sides and
// lands the sheets for the last time: landed inside down, the first sheet
// must come last to lie on top; landed inside up, it must come first, to
// lie at the bottom with its outside down.
constexpr sheet_order second_pass_order(bool printed_side_up)
{
    return printed_side_up ? sheet_order::first_sheet_first : sheet_order::last_sheet_first;
}

// The first pass prints the outside sides, and the second pass gets its
// sheets in the same order where the stack goes back into the tray turned
// over, in reverse where it goes back as it lies (see below). Either way
// the first pass runs backwards, or forwards where the printer prints the
// side on top in the tray, whichever way up the sheets land. A printer that
// draws the bottom sheet of its tray first meets the stack from its other
// end in the second pass, so its first pass runs the other way; blank
// sheets go through the first pass in any order.
constexpr sheet_order first_pass_order(bool paper_turned, bool bottom_sheet_first)
{
    return paper_turned != bottom_sheet_first ? sheet_order::first_sheet_first : sheet_order::last_sheet_first;
}

// Duplex printing lands each sheet with its outside, the side printed first,
// down or up: the first sheet comes first to lie at the bottom, outside down,
// or last to lie on top, outside up.
constexpr sheet_order duplex_order(bool printed_side_up)
{
    return printed_side_up ? sheet_order::last_sheet_first : sheet_order::first_sheet_first;
}

// The first pass's stack goes back into the tray turned over when it landed
// printed side down and the printer prints the side at the bottom of the
// tray, or when it landed printed side up and the printer prints the side
// on top; otherwise as it lies.
constexpr bool turned_over_between_passes(bool paper_turned, bool printed_side_up)
{
    return paper_turned == printed_side_up;
}

// Whether the finished stack lies with the first sheet's outside down, at
// the bottom: turned over, it has the front cover on top and gives the
// signatures from the top in reading order.
constexpr bool finished_stack_turned_over(bool duplex, bool printed_side_up)
{
    return duplex != printed_side_up;
}

// One pass printing one side of blank sheets, as for a zine, lands them as
// duplex printing does: the first sheet comes first to lie at the bottom,
// printed side down, or last to lie on top, printed side up.
constexpr sheet_order one_sided_pass_order(bool printed_side_up)
{
    return duplex_order(printed_side_up);
}

constexpr bool one_sided_pass_turned_over(bool printed_side_up)
{
    return finished_stack_turned_over(true, printed_side_up);
}

// The orders of the tables, for one booklet size. Their printer lands
// single-sided sheets printed side down and duplex sheets with the side
// printed first on top, as the help screen states.

// The first pass: the outside sides. `visit(row, side, last_of_pass)`.
template <typename VisitSide>
constexpr void for_each_first_pass_side(std::int32_t booklet_size, bool paper_turned, VisitSide visit)
{
    for_each_sheet_of({0, booklet_size}, first_pass_order(paper_turned, false), 0, true,
                      [&](std::int32_t row, const folded_sheet& sheet, bool last) { visit(row, sheet.outside, last); });
}

// The second pass: the inside sides, innermost sheet first.
template <typename VisitSide>
constexpr void for_each_second_pass_side(std::int32_t booklet_size, VisitSide visit)
{
    for_each_sheet_of({0, booklet_size}, second_pass_order(false), 0, true,
                      [&](std::int32_t row, const folded_sheet& sheet, bool last) { visit(row, sheet.inside, last); });
}

// Duplex printing: each sheet, innermost first, its outside side printed
// first. `visit(row, outside, inside, last_sheet)`.
template <typename VisitSheet>
constexpr void for_each_duplex_sheet(std::int32_t booklet_size, VisitSheet visit)
{
    for_each_sheet_of({0, booklet_size}, duplex_order(true), 0, true,
                      [&](std::int32_t row, const folded_sheet& sheet, bool last) {
                          visit(row, sheet.outside, sheet.inside, last);
                      });
}

} // namespace bogenlauf
