// The page arithmetic of a booklet: P pages on P / 4 sheets, each folded once
// and nested, sheet 0 outermost. Each sheet has an outside and an inside side
// with a left and a right page.
#pragma once

#include <cstdint>

namespace bogenlauf {

struct side {
    std::int32_t left;
    std::int32_t right;

    // Left plus right is the booklet size plus one on every side: a check column.
    [[nodiscard]] constexpr std::int32_t sum() const { return left + right; }
};

constexpr std::int32_t sheet_count(std::int32_t booklet_size)
{
    return booklet_size / 4;
}

constexpr side outside_of_sheet(std::int32_t booklet_size, std::int32_t sheet)
{
    return {booklet_size - 2 * sheet, 2 * sheet + 1};
}

constexpr side inside_of_sheet(std::int32_t booklet_size, std::int32_t sheet)
{
    return {2 * sheet + 2, booklet_size - 2 * sheet - 1};
}

} // namespace bogenlauf
