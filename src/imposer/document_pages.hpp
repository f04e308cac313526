// Reads what the booklet shows of a document: each page as a printout of
// the document shows it, with its printed annotations, and the title.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/damage_search.hpp"
#include "imposer/imposer.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The pages of the document as the imposer draws them, read from
// `document_bytes`, which must stay until the search for damaged content
// streams has ended. The search goes on while the booklet is made: a page
// whose boxes or content are damaged is drawn as well as they allow, and is
// told of in one line for the user.
class document_reading {
public:
    document_reading(QPDF& document, std::string_view document_bytes, std::vector<QPDFPageObjectHelper>& pages);

    [[nodiscard]] const document_to_impose& read() const { return read_; }

    // For each page, whether its content is damaged: waits the first time
    // for the search to end.
    const std::vector<bool>& damaged_pages();

    // A line for each page whose boxes or content are damaged, naming the
    // document and the page.
    std::vector<user_text> page_warnings(std::string_view document_name);

private:
    struct pages_read;
    static pages_read read_pages(QPDF& document, std::vector<QPDFPageObjectHelper>& pages);
    document_reading(pages_read read, std::string_view document_bytes);

    document_to_impose read_;
    std::vector<std::vector<std::string>> box_problems_; // for each page
    std::vector<bool> undecodable_;                      // a stream whose filters are unknown, for each page
    std::vector<std::vector<std::size_t>> searched_;     // for each page, where its streams are in the search
    damage_search search_;
    std::optional<std::vector<bool>> damaged_;
};
} // namespace bogenlauf::imposer
