// The HTML blocks that have no counterpart in the text form, and the
// document frame around a complete HTML page.
#pragma once

#include <cstdint>

namespace bogenlauf {

// The preamble paragraph that stands in place of the banner.
void write_html_preamble();

// Opens and closes the one table of a booklet size.
void write_html_table_head();
void write_html_table_end();

// The doctype, the head with its title, meta tags and style sheet, and the
// start of the body.
void write_html_head(std::int32_t lowest, std::int32_t highest);

// The end of the body and of the document.
void write_html_foot();

} // namespace bogenlauf
