// One run of bogenlauf-pdf: reads the document, writes every output whole or
// none, and tells on standard output how to print them.
#pragma once

#include "pdf/pdf_command_line.hpp"

namespace bogenlauf::pdf {

// Throws a failure; a damaged document that could be read all the same gives
// one warning line on standard error.
void make_booklet(const imposing_settings& settings);

} // namespace bogenlauf::pdf
