// The page arithmetic of a booklet: P pages on P / 4 sheets, each folded once
// and nested, sheet 0 outermost. Each sheet has an outside and an inside side
// with a left and a right page.
#pragma once

#include <cstdint>

namespace bogenlauf {

// The largest booklet size whose page numbers and sums all fit a signed
// 32-bit integer; a page count above it cannot be rounded up to a booklet.
inline constexpr std::int32_t largest_page_count = 2147483644;

// The value itself when it is a multiple of `step`, otherwise the next
// multiple above it (for values that are not negative).
constexpr std::int32_t round_up_to_multiple(std::int32_t value, std::int32_t step)
{
    const std::int32_t remainder = value % step;
    return remainder == 0 ? value : value + step - remainder;
}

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
