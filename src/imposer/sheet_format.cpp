/*
 * Finds a sheet's size in points by its name, scanning a small fixed table from the front.
 */
#include "imposer/sheet_format.hpp"

#include <array>

#include "imposer/plain_text.hpp"

namespace bogenlauf::imposer {

namespace {

constexpr double inch = 72.0;

// Letter comes to 11 * 72 = 792 by 612 points. A format added here must be added to
// `sheet_format_names` by hand too.
constexpr std::array sheet_formats = {
    a4_sheet,
    sheet_format{"A3", 420 * points_per_millimetre, 297 * points_per_millimetre},
    sheet_format{"A5", 210 * points_per_millimetre, 148 * points_per_millimetre},
    sheet_format{"Letter", 11 * inch, 8.5 * inch},
    sheet_format{"Legal", 14 * inch, 8.5 * inch},
    sheet_format{"Tabloid", 17 * inch, 11 * inch},
};

} // namespace

std::optional<sheet_format> find_sheet_format(std::string_view name)
{
    for (const sheet_format& format : sheet_formats) {
        if (equal_in_any_case(format.name, name)) {
            return format;
        }
    }
    // An unknown name does not fall back to A4.
    return std::nullopt;
}

} // namespace bogenlauf::imposer
