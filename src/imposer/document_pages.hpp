// Reads what the booklet shows of a document: each page as a printout of
// the document shows it, with its printed annotations, and the title.
#pragma once

#include <string_view>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/imposer.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The pages of the document as the imposer draws them. A page whose boxes or
// content are damaged is drawn as well as they allow, and adds one line for
// the user to `warnings`, naming the document and the page. The document
// was read from `document_bytes`.
document_to_impose read_for_imposing(QPDF& document, std::string_view document_bytes,
                                     std::vector<QPDFPageObjectHelper>& pages, std::string_view document_name,
                                     std::vector<user_text>& warnings);

} // namespace bogenlauf::imposer
