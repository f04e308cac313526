// The run sequence: everything a run writes after the command line is read.
#pragma once

#include <cstdint>

#include "driver/run_settings.hpp"

namespace bogenlauf {

// The value itself when it is a multiple of `step`, otherwise the next
// multiple above it (for values that are not negative).
constexpr std::int32_t round_up_to_multiple(std::int32_t value, std::int32_t step)
{
    const std::int32_t remainder = value % step;
    return remainder == 0 ? value : value + step - remainder;
}

// Writes the preamble, the orientation notice and, for every booklet size of
// the range, its heading, its sheet table and a separator.
void write_booklet_tables(const run_settings& settings);

} // namespace bogenlauf
