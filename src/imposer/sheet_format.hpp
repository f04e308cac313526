// The sheets a booklet can be printed on, always used landscape.
#pragma once

#include <optional>
#include <string_view>

namespace bogenlauf::imposer {

struct sheet_format {
    std::string_view name;
    double width;  // in points, the long edge
    double height; // the short edge
};

inline constexpr double points_per_millimetre = 72.0 / 25.4;

// The sheet when none is chosen.
inline constexpr sheet_format a4_sheet{"A4", 297 * points_per_millimetre, 210 * points_per_millimetre};

// The format of that name in any case, or none.
std::optional<sheet_format> find_sheet_format(std::string_view name);

// The names for the help screen and the message on a wrong name.
inline constexpr const char* sheet_format_names = "A4, A3, A5, Letter, Legal, Tabloid";

} // namespace bogenlauf::imposer
