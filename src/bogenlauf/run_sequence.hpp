// The run sequence: everything a run writes after the command line is read.
#pragma once

#include <cstdint>

#include "tables/run_settings.hpp"

namespace bogenlauf {

// Writes the preamble, the orientation notice and, for every booklet size of
// the range, its heading, its sheet table and a separator.
void write_booklet_tables(const run_settings& settings);

} // namespace bogenlauf
