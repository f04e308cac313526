// The program's one writer on standard output: a buffer that templates are
// formatted into and that is handed to stdio in large blocks.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "writer/template_text.hpp"

namespace bogenlauf {

namespace output {

// One pipe buffer's worth. Determined with bogenlauf 0 10000, best of 7, to
// /dev/null and through "| cat": 16 KiB took 0.11 s and 0.21 s, 64 KiB
// 0.09 s and 0.20 s, 256 KiB 0.09 s and 0.32 s.
inline constexpr std::size_t capacity = std::size_t{64} * 1024;

inline std::array<char, capacity> buffer{};
inline std::size_t used = 0;

// Makes standard output unbuffered, so that stdio only passes our blocks on.
void open();

// Hands the buffered output to standard output. A failed write is reported
// on standard error and ends the program with status 2: nothing after it
// could reach the reader anyway.
void flush();

// Flushes and closes standard output; reports a failure as flush() does.
void finish();

inline char* room_for(std::size_t size)
{
    if (capacity - used < size) {
        flush();
    }
    return buffer.data() + used;
}

inline void advance_to(const char* end)
{
    used = static_cast<std::size_t>(end - buffer.data());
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
    for (; value >= 10000; value /= 10000) {
        digits += 4;
    }
    return digits + (value >= 10 ? 1 : 0) + (value >= 100 ? 1 : 0) + (value >= 1000 ? 1 : 0);
}

// Every number below 10000 right-aligned in four characters ("   7",
// "  42", " 123", "1234"): page and row numbers almost always fit, and then
// converting one is a table look-up and one store.
inline constexpr std::size_t small_number_limit = 10000;

inline constexpr auto small_numbers = [] {
    std::array<std::array<char, 4>, small_number_limit> texts{};
    for (std::size_t value = 0; value < small_number_limit; ++value) {
        std::size_t rest = value;
        for (std::size_t position = 4; position-- > 0;) {
            const bool blank = rest == 0 && position < 3;
            texts[value][position] = blank ? ' ' : static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
    return texts;
}();

// Drops the first `count` bytes of a word as it lies in memory.
constexpr std::uint32_t without_first_bytes(std::uint32_t word, std::size_t count)
{
    if constexpr (std::endian::native == std::endian::little) {
        return word >> (8 * count);
    } else {
        return word << (8 * count);
    }
}

template <std::size_t Width>
inline char* format_small_number(char* out, std::uint32_t value)
{
    const std::size_t length = count_digits(value);
    const std::size_t field = length > Width ? length : Width;
    std::uint32_t text = 0;
    std::memcpy(&text, small_numbers[value].data(), sizeof text);
    text = without_first_bytes(text, 4 - field);
    std::memcpy(out, &text, sizeof text);
    return out + field;
}

template <std::size_t Width>
inline char* format_any_integer(char* out, std::int32_t value)
{
    const bool negative = value < 0;
    std::uint32_t magnitude = negative ? 0U - static_cast<std::uint32_t>(value)
                                       : static_cast<std::uint32_t>(value);
    const std::size_t length = count_digits(magnitude) + (negative ? 1 : 0);
    char* end = out + length;
    if constexpr (Width > 1) {
        if (length < Width) {
            std::memset(out, ' ', Width);
            end = out + Width;
        }
    }
    char* digit = end;
    while (magnitude >= 100) {
        digit -= 2;
        std::memcpy(digit, digit_pairs.data() + std::size_t{2} * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        digit -= 2;
        std::memcpy(digit, digit_pairs.data() + std::size_t{2} * magnitude, 2);
    } else {
        *--digit = static_cast<char>('0' + magnitude);
    }
    if (negative) {
        *--digit = '-';
    }
    return end;
}

// Writes `value` at `out` as printf's "%<Width>i" does and returns the end;
// may scribble on up to four bytes past the end, within the reserved room.
template <std::size_t Width>
inline char* format_integer(char* out, std::int32_t value)
{
    if constexpr (Width <= 4) {
        if (value >= 0 && value < static_cast<std::int32_t>(small_number_limit)) [[likely]] {
            return format_small_number<Width>(out, static_cast<std::uint32_t>(value));
        }
    }
    return format_any_integer<Width>(out, value);
}

template <const auto& Parsed, std::size_t Run>
inline char* put_run(char* out)
{
    constexpr std::size_t begin = Parsed.run_begin(Run);
    constexpr std::size_t size = Parsed.run_end[Run] - begin;
    std::memcpy(out, Parsed.literals.data() + begin, size);
    return out + size;
}

template <const auto& Parsed, std::size_t Index, typename Value>
inline char* put_run_and_field(char* out, const Value& value)
{
    out = put_run<Parsed, Index>(out);
    constexpr field conversion = Parsed.fields[Index];
    if constexpr (conversion.kind == field_kind::integer) {
        static_assert(std::same_as<Value, std::int32_t>, "%i takes a 32-bit page count");
        return format_integer<conversion.width>(out, value);
    } else {
        static_assert(std::convertible_to<Value, std::string_view>, "%s takes a text");
        static_assert(conversion.width == 0, "%s takes no width");
        advance_to(out);
        put(std::string_view(value));
        return room_for(Parsed.longest_output());
    }
}

} // namespace output

// Reserves room for the whole template at once, so that the literals and
// integers go into the buffer without further checks.
template <fixed_text Format, typename... Values>
inline void print(const Values&... values)
{
    constexpr const auto& parsed = detail::parsed<Format>;
    static_assert(sizeof...(Values) == parsed.fields.size(), "template and values differ in number");
    static_assert(parsed.longest_output() <= output::capacity, "template longer than the output buffer");
    char* out = output::room_for(parsed.longest_output());
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        ((out = output::put_run_and_field<parsed, Index>(out, values)), ...);
    }(std::index_sequence_for<Values...>{});
    output::advance_to(output::put_run<parsed, sizeof...(Values)>(out));
}

inline void put_char(char character)
{
    *output::room_for(1) = character;
    ++output::used;
}

} // namespace bogenlauf
