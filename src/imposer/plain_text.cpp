/*
 * Compares strings byte by byte with A to Z folded to lower case, whatever the locale; other
 * bytes, such as those of a UTF-8 umlaut, must match exactly.
 */
#include "imposer/plain_text.hpp"

namespace bogenlauf::imposer {

namespace {

char lower_case(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

} // namespace

bool equal_in_any_case(std::string_view one, std::string_view other)
{
    if (one.size() != other.size()) {
        return false;
    }
    for (std::size_t i = 0; i < one.size(); ++i) {
        if (lower_case(one[i]) != lower_case(other[i])) {
            return false;
        }
    }
    return true;
}

} // namespace bogenlauf::imposer
