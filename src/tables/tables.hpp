// The two sheet tables: the printing order of one booklet size.
#pragma once

#include <cstdint>

#include "tables/run_settings.hpp"

namespace bogenlauf {

// Single-sided printing in two passes: the outside sides, a turn-over row,
// then the inside sides.
void write_two_pass_table(const run_settings& settings, std::int32_t booklet_size);

// Duplex printing: each sheet, innermost first, outside side then inside side.
void write_duplex_table(const run_settings& settings, std::int32_t booklet_size);

} // namespace bogenlauf
