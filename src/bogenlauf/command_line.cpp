#include "bogenlauf/command_line.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "writer/program_name.hpp"

namespace bogenlauf {

namespace {

bool is_white_space(char character)
{
    return character == ' ' || (character >= '\t' && character <= '\r');
}

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

// Sets the flags of one argument that names an option; ignores all others.
void apply_option(const char* argument, run_settings& settings)
{
    if (std::strcmp(argument, "-h") == 0) {
        settings.html = true;
    } else if (std::strcmp(argument, "-ht") == 0) {
        settings.html = true;
        settings.html_fragment = true;
    } else if (std::strcmp(argument, "-k") == 0) {
        settings.comma_list = true;
    } else if (std::strcmp(argument, "-w") == 0) {
        settings.paper_turned = true;
    } else if (std::strcmp(argument, "-d") == 0) {
        settings.duplex = true;
    }
}

// Quotes the argument in a message of plain ASCII: every other byte shows as "?".
void report_page_count_out_of_range(const char* argument)
{
    static_cast<void>(std::fprintf(stderr, "%s: Seitenzahl \"", program_name));
    const char* rest = argument;
    while (*rest != '\0') {
        std::size_t plain = 0;
        while (rest[plain] >= ' ' && rest[plain] <= '~') {
            ++plain;
        }
        static_cast<void>(std::fwrite(rest, 1, plain, stderr));
        rest += plain;
        if (*rest != '\0') {
            static_cast<void>(std::fputc('?', stderr));
            ++rest;
        }
    }
    static_cast<void>(std::fprintf(stderr, "\" ist zu gross, hoechstens %d ist moeglich\n",
                                   static_cast<int>(largest_page_count)));
}

std::optional<std::int32_t> read_page_count_argument(const char* argument)
{
    const std::optional<std::int32_t> count = read_page_count(argument);
    if (!count) {
        report_page_count_out_of_range(argument);
    }
    return count;
}

} // namespace

std::optional<std::int32_t> read_page_count(const char* text)
{
    while (is_white_space(*text)) {
        ++text;
    }
    if (*text == '+' || *text == '-') {
        ++text;
    }
    std::int64_t magnitude = 0;
    for (; is_digit(*text); ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > largest_page_count) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(magnitude);
}

std::optional<run_settings> read_command_line(int argument_count, const char* const* arguments)
{
    run_settings settings;
    if (argument_count <= 2) {
        settings.help_shown = true;
        // A program started with an empty argument vector has no name of its
        // own (and on Linux an empty one), so the help screen uses the usual one.
        const bool named = argument_count > 0 && arguments[0] != nullptr && arguments[0][0] != '\0';
        write_help_screen(named ? arguments[0] : program_name);
        return settings;
    }
    // Options count only from three arguments on, and the page-count
    // positions are looked at too.
    if (argument_count > 3) {
        for (int i = 1; i < argument_count; ++i) {
            apply_option(arguments[i], settings);
        }
        if (settings.comma_list) {
            settings.html = false;
            settings.html_fragment = false;
        }
    }
    const std::optional<std::int32_t> first = read_page_count_argument(arguments[1]);
    if (!first) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> second = read_page_count_argument(arguments[2]);
    if (!second) {
        return std::nullopt;
    }
    settings.lowest = std::min(*first, *second);
    settings.highest = std::max(*first, *second);
    return settings;
}

} // namespace bogenlauf
