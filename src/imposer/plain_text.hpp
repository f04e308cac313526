// Comparing the ASCII names of options, formats and extensions.
#pragma once

#include <string_view>

namespace bogenlauf::imposer {

// Compares ASCII letters regardless of their case.
bool equal_in_any_case(std::string_view one, std::string_view other);

} // namespace bogenlauf::imposer
