// Decodes a document's content streams once, to find those that are
// damaged, on several threads where the machine has them.
#pragma once

#include <string_view>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

namespace bogenlauf::imposer {

// For each of `streams`, all of one document read from `document_bytes`,
// whether it decodes wholly. Decoding is most of the work of reading a
// document, so other threads share it, each on a reading of its own of the
// same bytes: one reading of the PDF library serves one thread at a time.
// They take the streams whose data are still the file's; this thread takes
// any stream, and decides those that another thread could not.
std::vector<bool> decodes_wholly(const std::vector<QPDFObjectHandle>& streams, std::string_view document_bytes);

} // namespace bogenlauf::imposer
