// The printing order of one booklet size: which side goes through the printer
// when. The table writers and the imposer both take their sides from here, so
// that a table and an imposed booklet can never disagree.
#pragma once

#include <cstdint>

#include "booklet/booklet.hpp"

namespace bogenlauf {

// The first pass of single-sided printing: the outside sides, innermost sheet
// first, unless the printer turns the paper and so reverses the stack it
// gets back. `visit(row, side, last_of_pass)`; rows count from 1.
template <typename VisitSide>
constexpr void for_each_first_pass_side(std::int32_t booklet_size, bool paper_turned, VisitSide visit)
{
    const std::int32_t sheets = sheet_count(booklet_size);
    for (std::int32_t row = 1; row <= sheets; ++row) {
        const std::int32_t sheet = paper_turned ? row - 1 : sheets - row;
        visit(row, outside_of_sheet(booklet_size, sheet), row == sheets);
    }
}

// The second pass: the inside sides, innermost sheet first.
template <typename VisitSide>
constexpr void for_each_second_pass_side(std::int32_t booklet_size, VisitSide visit)
{
    const std::int32_t sheets = sheet_count(booklet_size);
    for (std::int32_t row = 1; row <= sheets; ++row) {
        visit(row, inside_of_sheet(booklet_size, sheets - row), row == sheets);
    }
}

// Duplex printing: each sheet, innermost first, its outside side printed
// first. `visit(row, outside, inside, last_sheet)`.
template <typename VisitSheet>
constexpr void for_each_duplex_sheet(std::int32_t booklet_size, VisitSheet visit)
{
    const std::int32_t sheets = sheet_count(booklet_size);
    for (std::int32_t row = 1; row <= sheets; ++row) {
        const std::int32_t sheet = sheets - row;
        visit(row, outside_of_sheet(booklet_size, sheet), inside_of_sheet(booklet_size, sheet), row == sheets);
    }
}

} // namespace bogenlauf
