// Reads what the booklet shows of a document: each page as a printout of
// the document shows it, with its printed annotations and its layers, and
// the title.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/damage_search.hpp"
#include "imposer/read_document.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The pages as the imposer draws them, their content as the damage search
// takes it, and for each page what is wrong with its boxes or what of it
// cannot be drawn, in the user's words.
struct document_pages {
    document_to_impose document;
    page_streams content;
    std::vector<std::vector<std::string>> problems;
};

// Reads the pages; one whose boxes are damaged is drawn as well as they
// allow.
document_pages read_document_pages(QPDF& document, std::vector<QPDFPageObjectHelper>& pages);

// A line for each page with problems or damaged content, naming the
// document and the page.
std::vector<user_text> page_warnings(std::string_view document_name,
                                     const std::vector<std::vector<std::string>>& problems,
                                     const std::vector<bool>& damaged);

} // namespace bogenlauf::imposer
