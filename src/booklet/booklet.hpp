// The page arithmetic of a booklet: P pages on P / 4 sheets, each folded once
// and nested, sheet 0 outermost. Each sheet has an outside and an inside side
// with a left and a right page. A thick booklet is folded in signatures
// instead: groups of nested sheets, each folded on its own and then laid one
// after the other.
#pragma once

#include <algorithm>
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

// One signature: a booklet of its own within the booklet, its pages
// following those of the signatures before it.
struct signature {
    std::int32_t pages_before;
    std::int32_t size; // a multiple of 4
};

constexpr side outside_of_sheet(const signature& folded, std::int32_t sheet)
{
    const side pages = outside_of_sheet(folded.size, sheet);
    return {folded.pages_before + pages.left, folded.pages_before + pages.right};
}

constexpr side inside_of_sheet(const signature& folded, std::int32_t sheet)
{
    const side pages = inside_of_sheet(folded.size, sheet);
    return {folded.pages_before + pages.left, folded.pages_before + pages.right};
}

// A booklet split into signatures of the same size, the last one as short
// as its pages allow.
struct signatures {
    std::int32_t booklet_size;
    std::int32_t signature_size; // the pages of each signature but the last
};

// The booklet in signatures of `sheets_per_signature` sheets of
// `pages_per_sheet` pages each; 0, or as many sheets as the booklet has or
// more, keeps it one signature.
constexpr signatures in_signatures(std::int32_t booklet_size, std::int32_t sheets_per_signature,
                                   std::int32_t pages_per_sheet = 4)
{
    const std::int64_t pages = std::int64_t{pages_per_sheet} * sheets_per_signature;
    const bool one = sheets_per_signature <= 0 || pages >= booklet_size;
    return {booklet_size, one ? booklet_size : static_cast<std::int32_t>(pages)};
}

constexpr std::int32_t signature_count(const signatures& booklet)
{
    return booklet.booklet_size == 0 ? 0 : (booklet.booklet_size - 1) / booklet.signature_size + 1;
}

constexpr signature signature_at(const signatures& booklet, std::int32_t index)
{
    const std::int32_t before = index * booklet.signature_size;
    return {before, std::min(booklet.signature_size, booklet.booklet_size - before)};
}

} // namespace bogenlauf
