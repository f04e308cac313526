#include "bogenlauf-pdf/shell_word.hpp"

#include <algorithm>

namespace bogenlauf::pdf {

namespace {

constexpr std::string_view letters_and_digits = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A name starting with "-" gets a folder before it, so that it is no option.
std::string not_an_option(std::string_view name, std::string_view current_folder)
{
    std::string word(name.substr(0, 1) == "-" ? current_folder : std::string_view());
    word += name;
    return word;
}

bool only_of(const std::string& word, std::string_view more_characters)
{
    return std::all_of(word.begin(), word.end(), [&](char character) {
        return letters_and_digits.find(character) != std::string_view::npos ||
               more_characters.find(character) != std::string_view::npos;
    });
}

} // namespace

std::string posix_shell_word(std::string_view name)
{
    std::string word = not_an_option(name, "./");
    if (only_of(word, "_-+=.,:/@%")) {
        return word;
    }
    std::string quoted = "'";
    for (const char character : word) {
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

// Within double quotes cmd.exe takes every character as it is but "%",
// which would expand a variable of that name: it goes outside the quotes,
// escaped by "^". A program reads backslashes before a quote as escaping
// it, so those are doubled. Windows' names hold no double quotes.
std::string cmd_word(std::string_view name)
{
    std::string word = not_an_option(name, ".\\");
    if (only_of(word, "_-+=.,:/\\@")) {
        return word;
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    const auto close_quotes = [&] {
        quoted.append(backslashes, '\\');
        quoted += '"';
    };
    for (const char character : word) {
        if (character == '%') {
            close_quotes();
            quoted += "^%\"";
        } else {
            quoted += character;
        }
        backslashes = character == '\\' ? backslashes + 1 : 0;
    }
    close_quotes();
    return quoted;
}

std::string shell_word(std::string_view name)
{
#ifdef _WIN32
    return cmd_word(name);
#else
    return posix_shell_word(name);
#endif
}

} // namespace bogenlauf::pdf
