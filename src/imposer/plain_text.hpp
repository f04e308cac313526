// Small helpers for the plain ASCII texts of bogenlauf-pdf.
#pragma once

#include <string>
#include <string_view>

namespace bogenlauf::imposer {

// The text quoted in a message of plain ASCII: every other byte shows as "?".
std::string plain_ascii(std::string_view text);

// Compares ASCII letters regardless of their case.
bool equal_in_any_case(std::string_view one, std::string_view other);

} // namespace bogenlauf::imposer
