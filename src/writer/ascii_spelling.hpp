// German words as a typewriter spells them, for terminals and outputs that
// show ASCII only: "Größe" becomes "Groesse". Both programs spell their
// messages so.
#pragma once

#include <array>
#include <string>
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

// "ä" becomes "ae", "Ä" "Ae" (or "AE" within a word in capitals), "ß" "ss",
// and so on; other bytes stay.
inline std::string spelled_in_ascii(std::string_view german_words)
{
    std::string text;
    for (std::size_t at = 0; at < german_words.size();) {
        const std::string_view rest = german_words.substr(at);
        bool replaced = false;
        for (const ascii_spelling::transliteration& letter : ascii_spelling::transliterations) {
            if (rest.substr(0, letter.letter.size()) == letter.letter) {
                const std::size_t next = letter.letter.size();
                const bool in_capitals = next < rest.size() && ascii_spelling::is_capital(rest[next]);
                text += in_capitals ? letter.in_capitals : letter.in_ascii;
                at += next;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += german_words[at++];
        }
    }
    return text;
}

} // namespace bogenlauf
