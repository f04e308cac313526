#include "imposer/user_text.hpp"

#include <array>
#include <utility>

namespace bogenlauf::imposer {

namespace {

struct transliteration {
    std::string_view letter;
    std::string_view in_ascii;
    std::string_view in_capitals;
};

constexpr std::array transliterations = {
    transliteration{"ä", "ae", "ae"}, transliteration{"ö", "oe", "oe"}, transliteration{"ü", "ue", "ue"},
    transliteration{"ß", "ss", "SS"}, transliteration{"Ä", "Ae", "AE"}, transliteration{"Ö", "Oe", "OE"},
    transliteration{"Ü", "Ue", "UE"},
};

bool is_capital(char character)
{
    return character >= 'A' && character <= 'Z';
}

} // namespace

user_text::user_text(std::string_view words)
{
    if (!words.empty()) {
        parts_.push_back({std::string(words), false});
    }
}

user_text user_text::name(std::string_view as_given)
{
    std::string shown(as_given);
    for (char& character : shown) {
        if (static_cast<unsigned char>(character) < ' ' || character == '\x7f') {
            character = '?';
        }
    }
    user_text text;
    text.parts_.push_back({std::move(shown), true});
    return text;
}

user_text& user_text::operator+=(const user_text& more)
{
    parts_.insert(parts_.end(), more.parts_.begin(), more.parts_.end());
    return *this;
}

std::string user_text::spelled(spelling form) const
{
    std::string text;
    for (const part& piece : parts_) {
        text += piece.is_name ? piece.text : spell(piece.text, form);
    }
    return text;
}

std::string spell(std::string_view german_words, spelling form)
{
    if (form == spelling::umlauts) {
        return std::string(german_words);
    }
    std::string text;
    for (std::size_t at = 0; at < german_words.size();) {
        const std::string_view rest = german_words.substr(at);
        bool replaced = false;
        for (const transliteration& letter : transliterations) {
            if (rest.substr(0, letter.letter.size()) == letter.letter) {
                const std::size_t next = letter.letter.size();
                const bool in_capitals = next < rest.size() && is_capital(rest[next]);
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

} // namespace bogenlauf::imposer
