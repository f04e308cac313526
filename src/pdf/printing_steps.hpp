// The steps on standard output that lead from the written files to the
// printed booklet, for this document and these options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/pdf_command_line.hpp"

namespace bogenlauf::pdf {

// Throws a failure when standard output cannot be written.
void write_printing_steps(const imposing_settings& settings, std::int32_t page_count, std::int32_t booklet_size,
                          const std::vector<std::string>& outputs);

} // namespace bogenlauf::pdf
