// German words as a typewriter spells them, for terminals and outputs that
// show ASCII only: "Größe" becomes "Groesse". Both programs spell their
// messages so.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace bogenlauf {

namespace ascii_spelling {

struct transliteration {
    std::string_view letter;
    std::string_view in_ascii;
    std::string_view in_capitals;
};

inline constexpr std::array transliterations = {
    transliteration{"ä", "ae", "ae"}, transliteration{"ö", "oe", "oe"}, transliteration{"ü", "ue", "ue"},
    transliteration{"ß", "ss", "SS"}, transliteration{"Ä", "Ae", "AE"}, transliteration{"Ö", "Oe", "OE"},
    transliteration{"Ü", "Ue", "UE"},
};

inline bool is_capital(char character)
{
    return character >= 'A' && character <= 'Z';
}

} // namespace ascii_spelling

// Hands the words on to `put`, piece by piece as std::string_view, with "ä"
// as "ae", "Ä" as "Ae" (or "AE" within a word in capitals), "ß" as "ss", and
// so on; other bytes stay. bogenlauf spells into a buffer of its own, as it
// allocates nothing.
template <typename Put>
void spell_in_ascii(std::string_view german_words, Put put)
{
    for (std::size_t at = 0; at < german_words.size();) {
        const std::string_view rest = german_words.substr(at);
        const auto* const letter =
            std::find_if(ascii_spelling::transliterations.begin(), ascii_spelling::transliterations.end(),
                         [&](const ascii_spelling::transliteration& candidate) {
                             return rest.substr(0, candidate.letter.size()) == candidate.letter;
                         });
        if (letter == ascii_spelling::transliterations.end()) {
            put(rest.substr(0, 1));
            ++at;
            continue;
        }
        const std::size_t next = letter->letter.size();
        const bool in_capitals = next < rest.size() && ascii_spelling::is_capital(rest[next]);
        put(in_capitals ? letter->in_capitals : letter->in_ascii);
        at += next;
    }
}

} // namespace bogenlauf
