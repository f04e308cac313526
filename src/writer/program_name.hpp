// The program's fixed names and numbers, each defined once.
#pragma once

#include <string_view>

namespace bogenlauf {

// The name that starts every message on standard error, and the one the help
// screen shows when the program was started without an argument vector.
inline constexpr const char* program_name = "bogenlauf";

inline constexpr std::string_view version = BOGENLAUF_VERSION;
inline constexpr std::string_view version_date = BOGENLAUF_VERSION_DATE;

// The author named in the banner, the HTML preamble and the HTML head.
inline constexpr std::string_view author_name = "Druckwerkstatt";

} // namespace bogenlauf
