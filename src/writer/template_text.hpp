// Output templates: printf-style texts that the compiler parses into literal
// runs and fields, so that writing one copies literals and converts integers
// and nothing else. A template with a conversion it does not know, or used
// with the wrong number or kind of values, does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace bogenlauf {

// A template text passed as a template argument.
template <std::size_t Size>
struct fixed_text {
    char chars[Size]{};

    // NOLINTNEXTLINE(google-explicit-constructor): a template is written as a plain literal.
    consteval fixed_text(const char (&text)[Size])
    {
        for (std::size_t i = 0; i < Size; ++i) {
            chars[i] = text[i];
        }
    }

    [[nodiscard]] static constexpr std::size_t length() { return Size - 1; }

    [[nodiscard]] constexpr std::string_view text() const { return {std::data(chars), length()}; }
};

enum class field_kind { integer, text };

// The longest integer conversion without padding: "-2147483648".
inline constexpr std::size_t longest_integer = 11;

// One conversion: "%i" and "%3i" are integers right-aligned in at least
// `width` characters, "%s" is a text.
struct field {
    field_kind kind = field_kind::integer;
    std::size_t width = 0;
};

// A template taken apart: literal run 0, field 0, literal run 1, field 1, ...,
// literal run FieldCount. The runs are stored back to back, with "%%" already
// reduced to one percent sign.
template <std::size_t FieldCount, std::size_t Capacity>
struct parsed_template {
    std::array<char, Capacity> literals{};
    std::array<std::size_t, FieldCount + 1> run_end{};
    std::array<field, FieldCount> fields{};

    [[nodiscard]] constexpr std::size_t run_begin(std::size_t run) const
    {
        return run == 0 ? 0 : run_end[run - 1];
    }

    // The most the literals and integer fields can take; texts come on top.
    [[nodiscard]] constexpr std::size_t longest_output() const
    {
        std::size_t longest = run_end[FieldCount];
        for (const field& conversion : fields) {
            if (conversion.kind == field_kind::integer) {
                longest += conversion.width > longest_integer ? conversion.width : longest_integer;
            }
        }
        return longest;
    }
};

namespace detail {

// Reached only from constant evaluation, where calling it is a compile error.
inline void malformed_template() {}

consteval std::size_t count_fields(std::string_view text)
{
    const std::size_t length = text.size();
    std::size_t fields = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '%') {
            continue;
        }
        ++i;
        if (i < length && text[i] == '%') {
            continue;
        }
        while (i < length && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        if (i == length || (text[i] != 'i' && text[i] != 's')) {
            malformed_template();
        }
        ++fields;
    }
    return fields;
}

template <fixed_text Format>
consteval auto parse()
{
    constexpr std::size_t field_count = count_fields(Format.text());
    parsed_template<field_count, Format.length() + 1> parsed{};
    const std::string_view text = Format.text();
    std::size_t out = 0;
    std::size_t next_field = 0;
    for (std::size_t i = 0; i < Format.length(); ++i) {
        if (text[i] != '%') {
            parsed.literals[out++] = text[i];
            continue;
        }
        ++i;
        if (text[i] == '%') {
            parsed.literals[out++] = '%';
            continue;
        }
        field conversion{};
        while (text[i] >= '0' && text[i] <= '9') {
            conversion.width = conversion.width * 10 + static_cast<std::size_t>(text[i] - '0');
            ++i;
        }
        conversion.kind = text[i] == 's' ? field_kind::text : field_kind::integer;
        parsed.fields[next_field] = conversion;
        parsed.run_end[next_field] = out;
        ++next_field;
    }
    parsed.run_end[field_count] = out;
    return parsed;
}

template <fixed_text Format>
inline constexpr auto parsed = parse<Format>();

} // namespace detail

// Writes one template as printf would, with `values` for its conversions;
// defined by the writer.
template <fixed_text Format, typename... Values>
inline void print(const Values&... values);

// Writes one character; defined by the writer.
inline void put_char(char character);

// Writes one template followed by a line end, as puts writes a line.
template <fixed_text Format, typename... Values>
inline void print_line(const Values&... values)
{
    print<Format>(values...);
    put_char('\n');
}

// One output block in its two forms, side by side: plain text and HTML.
template <fixed_text Text, fixed_text Html>
struct block {};

// Writes a block in the form the settings ask for.
template <fixed_text Text, fixed_text Html, typename... Values>
inline void print(block<Text, Html> /*which*/, bool html, const Values&... values)
{
    if (html) {
        print<Html>(values...);
    } else {
        print<Text>(values...);
    }
}

} // namespace bogenlauf
