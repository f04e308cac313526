// One run of bogenlauf-pdf: reads the document, writes every output whole or
// none, and tells on standard output how to print them.
#pragma once

#include <string>
#include <vector>

#include "imposer/imposing_settings.hpp"

namespace bogenlauf::pdf {

// The booklet of the documents, one after the other, and where `cover`
// names one, its cover printed apart. Throws a failure. A damaged document
// that could be read all the same, or a protected one, gives one line
// about it on standard error.
void make_booklet(const std::vector<std::string>& documents, const std::string& cover,
                  const imposer::imposing_settings& settings);

// The test print instead, without a document.
void make_test_print(const imposer::imposing_settings& settings);

} // namespace bogenlauf::pdf
