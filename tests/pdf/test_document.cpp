#include "test_document.hpp"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstddef>
#include <sstream>

namespace bogenlauf::testing {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

constexpr double number_size = 40;
constexpr double mark_size = 24;
// Roughly Helvetica's mean glyph width; the reader compares with the
// document as read, so the centring need not be exact.
constexpr double mean_glyph_width = 0.55;

// The crop box leaves margins of different widths, so that a page drawn
// through its media box instead is seen off centre.
rectangle crop_box_in(const rectangle& media)
{
    return {media.llx + 40, media.lly + 70, media.urx - 90, media.ury - 30};
}

std::string centred_text(const std::string& text, double size, double centre_x, double baseline)
{
    const double x = centre_x - mean_glyph_width * size * static_cast<double>(text.size()) / 2;
    std::ostringstream content;
    content << "BT /Helvetica " << size << " Tf " << x << " " << baseline << " Td (" << text << ") Tj ET\n";
    return content.str();
}

std::string page_content(int number, const rectangle& shown)
{
    const double centre_x = (shown.llx + shown.urx) / 2;
    const double centre_y = (shown.lly + shown.ury) / 2;
    return centred_text("Seite " + std::to_string(number), number_size, centre_x, centre_y) +
           centred_text(top_mark, mark_size, centre_x, shown.ury - 1.5 * mark_size);
}

QPDFObjectHandle helvetica(QPDF& document)
{
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica"));
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/Helvetica", document.makeIndirectObject(font));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    return resources;
}

QPDFObjectHandle new_page(QPDF& document, int number, const document_options& options, const QPDFObjectHandle& resources)
{
    const page_size size = options.sizes[static_cast<std::size_t>(number - 1) % options.sizes.size()];
    const rectangle media{0, 0, size.width, size.height};
    const bool cropped = options.cropped.count(number) != 0;
    const rectangle shown = cropped ? crop_box_in(media) : media;

    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(media));
    if (cropped) {
        page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(shown));
    }
    if (const auto rotation = options.rotations.find(number); rotation != options.rotations.end()) {
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotation->second));
    }
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, page_content(number, shown)));
    return document.makeIndirectObject(page);
}

} // namespace

void make_document(const std::string& path, int page_count, const document_options& options)
{
    QPDF document;
    document.emptyPDF();
    const QPDFObjectHandle resources = helvetica(document);
    QPDFPageDocumentHelper pages(document);
    for (int number = 1; number <= page_count; ++number) {
        pages.addPage(new_page(document, number, options, resources), false);
    }
    QPDFWriter writer(document, path.c_str());
    writer.setDeterministicID(true);
    writer.write();
}

} // namespace bogenlauf::testing
