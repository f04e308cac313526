// What the PDF library warns of while it reads a damaged document, told in
// the program's own words, and a lack of memory that it turned into a
// warning, told as that.
#pragma once

#include <string_view>
#include <vector>

#include <qpdf/QPDFExc.hh>

#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// One line for each kind of damage the warnings tell of, with their count,
// naming the document; none where there are no warnings.
std::vector<user_text> damage_warnings(std::string_view document_name, const std::vector<QPDFExc>& warnings);

// Throws std::bad_alloc where the library caught it and went on with a
// warning, as it does while it decodes a stream: the rest of the run would
// make a booklet with parts missing and say the document was damaged.
void rethrow_lack_of_memory(const std::vector<QPDFExc>& warnings);

} // namespace bogenlauf::imposer
