// The test print: two sheets, printed exactly as a booklet is printed with
// the same options, that tell in large text whether these options fit the
// printer and, if not, which do.
#pragma once

#include <string>
#include <vector>

#include <qpdf/Pipeline.hh>

#include "imposer/imposing_settings.hpp"

namespace bogenlauf::imposer {

// The content stream of every side of each output file, in printing order.
std::vector<std::vector<std::string>> test_print_sides(const imposing_settings& settings);

// Writes the sides of one output file as a PDF.
void write_test_print(const std::vector<std::string>& sides, const sheet_format& sheet, Pipeline& target);

} // namespace bogenlauf::imposer
