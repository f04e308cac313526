// The program's one writer on standard output, and the output templates it
// writes. A template is a printf-style text that the compiler parses into
// literal runs and fields, so that writing it copies literals and converts
// integers and nothing else; a template with a conversion it does not know,
// or called with the wrong number or kind of values, does not compile.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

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
};

enum class field_kind { integer, text };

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
};

namespace detail {

// Reached only from constant evaluation, where calling it is a compile error.
inline void malformed_template() {}

consteval std::size_t count_fields(const char* text, std::size_t length)
{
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
    constexpr std::size_t field_count = count_fields(Format.chars, Format.length());
    parsed_template<field_count, Format.length() + 1> parsed{};
    const char* text = Format.chars;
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

namespace output {

// Large enough that a pipe or file takes each flush in one write call, small
// enough to stay in the first-level cache's neighbourhood.
inline constexpr std::size_t capacity = 64 * 1024;

// The longest integer conversion without padding: "-2147483648".
inline constexpr std::size_t longest_integer = 11;

inline std::array<char, capacity> buffer{};
inline std::size_t used = 0;

// Hands the buffered output to standard output. A failed write is reported
// on standard error and ends the program with status 2: nothing after it
// could reach the reader anyway.
void flush();

// Flushes and closes standard output; reports a failure as flush() does.
void finish();

// Makes standard output unbuffered, so that stdio only passes our blocks on.
void open();

inline char* room_for(std::size_t size)
{
    if (capacity - used < size) {
        flush();
    }
    return buffer.data() + used;
}

inline void put(std::string_view text)
{
    while (text.size() > capacity - used) {
        const std::size_t part = capacity - used;
        std::memcpy(buffer.data() + used, text.data(), part);
        used = capacity;
        text.remove_prefix(part);
        flush();
    }
    std::memcpy(buffer.data() + used, text.data(), text.size());
    used += text.size();
}

inline void put_char(char character)
{
    *room_for(1) = character;
    ++used;
}

inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

inline std::size_t count_digits(std::uint32_t value)
{
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Writes `value` as printf's "%<width>i" does.
inline void put_integer(std::int32_t value, std::size_t width)
{
    char* out = room_for(longest_integer + width);
    const bool negative = value < 0;
    std::uint32_t magnitude = negative ? 0U - static_cast<std::uint32_t>(value)
                                       : static_cast<std::uint32_t>(value);
    const std::size_t length = count_digits(magnitude) + (negative ? 1 : 0);
    const std::size_t padding = width > length ? width - length : 0;
    std::memset(out, ' ', padding);
    char* end = out + padding + length;
    used += padding + length;
    while (magnitude >= 100) {
        const std::size_t pair = 2 * (magnitude % 100);
        magnitude /= 100;
        end -= 2;
        std::memcpy(end, digit_pairs.data() + pair, 2);
    }
    if (magnitude >= 10) {
        end -= 2;
        std::memcpy(end, digit_pairs.data() + 2 * magnitude, 2);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    if (negative) {
        *--end = '-';
    }
}

template <const auto& Parsed, std::size_t Run>
inline void put_run()
{
    constexpr std::size_t begin = Parsed.run_begin(Run);
    constexpr std::size_t size = Parsed.run_end[Run] - begin;
    if constexpr (size > 0) {
        std::memcpy(room_for(size), Parsed.literals.data() + begin, size);
        used += size;
    }
}

template <const auto& Parsed, std::size_t Index, typename Value>
inline void put_run_and_field(const Value& value)
{
    put_run<Parsed, Index>();
    constexpr field conversion = Parsed.fields[Index];
    if constexpr (conversion.kind == field_kind::integer) {
        static_assert(std::same_as<Value, std::int32_t>, "%i takes a 32-bit page count");
        put_integer(value, conversion.width);
    } else {
        static_assert(std::convertible_to<Value, std::string_view>, "%s takes a text");
        static_assert(conversion.width == 0, "%s takes no width");
        put(std::string_view(value));
    }
}

} // namespace output

// Writes one template as printf would, with `values` for its conversions.
template <fixed_text Format, typename... Values>
inline void print(const Values&... values)
{
    constexpr const auto& parsed = detail::parsed<Format>;
    static_assert(sizeof...(Values) == parsed.fields.size(), "template and values differ in number");
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        (output::put_run_and_field<parsed, Index>(values), ...);
    }(std::index_sequence_for<Values...>{});
    output::put_run<parsed, sizeof...(Values)>();
}

// Writes one template followed by a line end, as puts writes a line.
template <fixed_text Format, typename... Values>
inline void print_line(const Values&... values)
{
    print<Format>(values...);
    output::put_char('\n');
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
