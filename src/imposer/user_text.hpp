// Texts for the user: the program's own German words, spelt as the user's
// terminal can show them, and names of files exactly as they were given, so
// that they can be found and copied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bogenlauf::imposer {

enum class spelling {
    umlauts, // UTF-8: "Größe"
    ascii,   // as on a typewriter, for terminals that show ASCII only: "Groesse"
};

class user_text {
public:
    user_text() = default;
    // The program's own words, written in UTF-8 with their umlauts.
    // NOLINTBEGIN(google-explicit-constructor): texts are put together from plain literals.
    user_text(std::string_view words);
    user_text(const std::string& words) : user_text(std::string_view(words)) {}
    user_text(const char* words) : user_text(std::string_view(words)) {}
    // NOLINTEND(google-explicit-constructor)

    // A name as given; only control characters show as "?", so that no name
    // can move the cursor or change the terminal's colours.
    static user_text name(std::string_view as_given);

    user_text& operator+=(const user_text& more);
    friend user_text operator+(user_text one, const user_text& other) { return one += other; }

    [[nodiscard]] std::string spelled(spelling form) const;
    [[nodiscard]] bool empty() const { return parts_.empty(); }

private:
    struct part {
        std::string text;
        bool is_name;
    };
    std::vector<part> parts_;
};

// German words in that spelling, in ASCII as spell_in_ascii() spells them.
std::string spell(std::string_view german_words, spelling form);

} // namespace bogenlauf::imposer
