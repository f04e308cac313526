// Opens the user's document: refuses what is no PDF, reads it with the PDF
// library and lists its pages without letting the library's recursion end
// the program; and says what the booklet does not keep of the document's
// protection, and what of it was damaged and mended.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/front_end_interfaces.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

struct opened_document {
    std::shared_ptr<QPDF> document;
    std::vector<QPDFPageObjectHelper> pages; // never none
};

opened_document open_document(std::string_view name, const std::shared_ptr<const document_source>& source);

// The page count, which must leave room to round it up to a booklet.
std::int32_t page_count_of(const std::vector<QPDFPageObjectHelper>& pages);

[[noreturn]] void fail_as_damaged(std::string_view name);

// What the PDF library throws on a damaged document, said as that; a
// failure of the sink or of memory stays what it is.
template <typename Reading>
auto read_or_fail_as_damaged(std::string_view name, Reading reading)
{
    try {
        return reading();
    } catch (const imposing_failure&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        fail_as_damaged(name);
    }
}

// The notes that the booklet carries no protection of the document.
std::vector<user_text> protection_notes(QPDF& document, std::string_view name);

// Adds the warnings that the file was damaged and mended where the booklet
// was read from: `library_warnings` of the outputs, and the document's own.
void warn_if_repaired(std::vector<QPDFExc> library_warnings, QPDF& document, std::string_view name,
                      std::vector<user_text>& warnings);

} // namespace bogenlauf::imposer
