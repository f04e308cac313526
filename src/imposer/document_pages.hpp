// Reads what the booklet shows of a document: each page as a printout of
// the document shows it, with its printed annotations and its layers, and
// the title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/damage_search.hpp"
#include "imposer/imposing_settings.hpp"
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
    std::vector<std::int32_t> without_frame; // the pages, from 1, that lack the box asked for
};

// Reads the pages, placing of each the box `frame` asks for, or its crop box
// where it lacks that; one whose boxes are damaged is drawn as well as they
// allow.
document_pages read_document_pages(QPDF& document, std::vector<QPDFPageObjectHelper>& pages, page_frame frame);

// One line for all the pages that lack the box asked for, where any does.
std::optional<user_text> frame_warning(std::string_view document_name, page_frame frame,
                                      const std::vector<std::int32_t>& without_frame);

// A line for each page with problems or damaged content, naming the
// document and the page.
std::vector<user_text> page_warnings(std::string_view document_name,
                                     const std::vector<std::vector<std::string>>& problems,
                                     const std::vector<bool>& damaged);

} // namespace bogenlauf::imposer
