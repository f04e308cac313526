// The writer of the printf baseline: the same program, with every template
// written by one printf call into a 64 KiB stdio buffer. Built from the
// program's own sources with this header found in place of the real
// writer's, so that both write exactly the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "writer/template_text.hpp"

namespace bogenlauf {

namespace output {
void open();
void finish();
} // namespace output

namespace detail {

inline std::int32_t printf_argument(std::int32_t value)
{
    return value;
}

// Every text the program formats is a literal or an argument, and so ends in a NUL.
inline const char* printf_argument(std::string_view text)
{
    return text.data();
}

} // namespace detail

// The templates are checked where they are parsed; printf only reads them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
template <fixed_text Format, typename... Values>
inline void print(const Values&... values)
{
    std::printf(Format.chars, detail::printf_argument(values)...);
}
#pragma GCC diagnostic pop

inline void put_char(char character)
{
    std::putchar(character);
}

} // namespace bogenlauf
