// The fonts every PDF reader has without their being embedded, for the
// texts the booklet, the test print and the preview draw themselves.
#pragma once

#include <string_view>

#include <qpdf/QPDFObjectHandle.hh>

namespace bogenlauf::imposer {

enum class font_encoding { font_own, windows };

// A direct font dictionary of one of the standard fonts, named as the PDF
// names it ("/Helvetica", "/ZapfDingbats"); the encoding of Windows holds
// the letters German texts need (ä, ö, ü, ß), the font's own encoding keeps
// a symbol font's symbols.
QPDFObjectHandle standard_font(std::string_view base_font, font_encoding encoding);

} // namespace bogenlauf::imposer
