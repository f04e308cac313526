/*
 * Keeps a text as a row of parts, each either German words or a name, and settles the spelling
 * only in spelled(), so one text serves both kinds of terminal.
 */
#include "imposer/user_text.hpp"

#include <utility>

#include "writer/ascii_spelling.hpp"

namespace bogenlauf::imposer {

user_text::user_text(std::string_view words)
{
    // Empty words leave no part, so empty() stays true; name() adds a part even for an empty name.
    if (!words.empty()) {
        parts_.push_back({std::string(words), false});
    }
}

user_text user_text::name(std::string_view as_given)
{
    std::string shown(as_given);
    for (char& character : shown) {
        // The cast keeps the bytes of UTF-8 letters, negative where char is signed, from counting
        // as control characters.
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
    spell_in_ascii(german_words, [&text](std::string_view piece) { text += piece; });
    return text;
}

} // namespace bogenlauf::imposer
