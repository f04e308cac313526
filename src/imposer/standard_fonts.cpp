/*
 * Builds the dictionary of a Type 1 font by its name alone, with no font file and no widths.
 */
#include "imposer/standard_fonts.hpp"

#include <string>

namespace bogenlauf::imposer {

QPDFObjectHandle standard_font(std::string_view base_font, font_encoding encoding)
{
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(std::string(base_font)));
    // Without this entry a reader uses the encoding built into the font.
    if (encoding == font_encoding::windows) {
        font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    }
    return font;
}

} // namespace bogenlauf::imposer
