// Reading the command line into the run settings, and the help screen.
#pragma once

#include <cstdint>
#include <optional>

#include "booklet/booklet.hpp"
#include "tables/run_settings.hpp"

namespace bogenlauf {

// Reads a page count as atoi does (leading white space, an optional sign,
// digits up to the first other character, no digits count 0) and returns its
// absolute value; nothing when that exceeds largest_page_count.
std::optional<std::int32_t> read_page_count(const char* text);

// Fills the run settings from the argument vector; writes the help screen
// when fewer than two arguments are given. Returns nothing, after saying why
// on standard error, when a page count is out of range.
std::optional<run_settings> read_command_line(int argument_count, const char* const* arguments);

// Writes the help screen, with the program name as invoked.
void write_help_screen(const char* invoked_name);

// Writes the five banner lines that open the help screen and every run.
void write_banner();

} // namespace bogenlauf
