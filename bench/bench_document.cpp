// Makes the documents of bench/pdf_run that groff cannot make by itself:
//   bench_document manual PAGES.pdf OUT.pdf
//     groff's pages as a manual has them: a figure (an image drawn by a
//     content stream of its own) on every 8th page, links to the next page
//     and to the first on every page, a comment that is not printed on every
//     20th, a named destination and an outline entry for every page, the
//     document's title, written with object streams;
//   bench_document spaces OUT.pdf MEGABYTES
//     one page whose two content streams hold that many megabytes of
//     spaces each, a line of text before the first and after the second;
//   bench_document shared OUT.pdf MEGABYTES PAGES
//     pages that all draw one content stream of that many megabytes of
//     spaces between two lines of text, as a document that repeats a page
//     does;
//   bench_document appearance OUT.pdf MEGABYTES
//     one page with a filled-in form field whose appearance holds that
//     many megabytes of spaces, in a form that asks for new appearances.
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using handle = QPDFObjectHandle;

constexpr int figure_every = 8;
constexpr int comment_every = 20;
constexpr int figure_width = 240;
constexpr int figure_height = 160;

handle name(const char* text)
{
    return handle::newName(text);
}

handle dictionary(const std::vector<std::pair<const char*, handle>>& entries)
{
    handle result = handle::newDictionary();
    for (const auto& [key, value] : entries) {
        result.replaceKey(key, value);
    }
    return result;
}

handle helvetica_resources(QPDF& document)
{
    const handle font = document.makeIndirectObject(dictionary(
        {{"/Type", name("/Font")}, {"/Subtype", name("/Type1")}, {"/BaseFont", name("/Helvetica")}}));
    return dictionary({{"/Font", dictionary({{"/Helv", font}})}});
}

// A picture of its own for every figure: gradients behind a pattern of
// squares, which compress about as well as screenshots do.
handle figure(QPDF& document, int number)
{
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(3 * figure_width * figure_height));
    for (int y = 0; y < figure_height; ++y) {
        for (int x = 0; x < figure_width; ++x) {
            const bool square = (x / 12 + y / 12 + number) % 3 == 0;
            pixels.push_back(static_cast<char>(square ? 40 : (x / 4 * 4 + number * 7) % 250));
            pixels.push_back(static_cast<char>(square ? 90 : (y / 4 * 12 + number) % 250));
            pixels.push_back(static_cast<char>(square ? 160 : (x + y) / 8 * 4 % 250));
        }
    }
    handle image = handle::newStream(&document, pixels);
    image.getDict().replaceKey("/Type", name("/XObject"));
    image.getDict().replaceKey("/Subtype", name("/Image"));
    image.getDict().replaceKey("/Width", handle::newInteger(figure_width));
    image.getDict().replaceKey("/Height", handle::newInteger(figure_height));
    image.getDict().replaceKey("/ColorSpace", name("/DeviceRGB"));
    image.getDict().replaceKey("/BitsPerComponent", handle::newInteger(8));
    return image;
}

// A figure is drawn by a content stream added after groff's, as programs
// that add pictures to pages do.
void add_figure(QPDF& document, QPDFPageObjectHelper& page, int number)
{
    handle resources = page.getAttribute("/Resources", false).shallowCopy();
    resources.replaceKey("/XObject", dictionary({{"/Fig", figure(document, number)}}));
    page.getObjectHandle().replaceKey("/Resources", resources);
    page.addPageContents(handle::newStream(&document, "q 240 0 0 160 180 120 cm /Fig Do Q\n"), false);
}

std::string destination_name(std::size_t page)
{
    return "seite." + std::to_string(page + 1);
}

// Links go to named destinations, as those of TeX's hyperref do.
handle link(std::size_t target, double bottom)
{
    return dictionary({{"/Type", name("/Annot")},
                       {"/Subtype", name("/Link")},
                       {"/Rect", handle::newFromRectangle({60, bottom, 300, bottom + 14})},
                       {"/Border", handle::newArray({handle::newInteger(0), handle::newInteger(0),
                                                     handle::newInteger(0)})},
                       {"/A", dictionary({{"/S", name("/GoTo")},
                                          {"/D", handle::newString(destination_name(target))}})}});
}

// A destination for every page, in a name tree of a hundred names a leaf.
handle named_destinations(QPDF& document, std::vector<QPDFPageObjectHelper>& pages)
{
    handle leaves = handle::newArray();
    for (std::size_t first = 0; first < pages.size(); first += 100) {
        const std::size_t end = std::min(pages.size(), first + 100);
        handle names = handle::newArray();
        for (std::size_t at = first; at < end; ++at) {
            names.appendItem(handle::newString(destination_name(at)));
            names.appendItem(handle::newArray({pages[at].getObjectHandle(), name("/Fit")}));
        }
        const handle limits = handle::newArray(
            {handle::newString(destination_name(first)), handle::newString(destination_name(end - 1))});
        leaves.appendItem(document.makeIndirectObject(dictionary({{"/Names", names}, {"/Limits", limits}})));
    }
    return dictionary({{"/Dests", document.makeIndirectObject(dictionary({{"/Kids", leaves}}))}});
}

// An outline with an entry for every page.
handle outline(QPDF& document, std::vector<QPDFPageObjectHelper>& pages)
{
    handle root = document.makeIndirectObject(dictionary({{"/Type", name("/Outlines")}}));
    std::vector<handle> entries;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        entries.push_back(document.makeIndirectObject(
            dictionary({{"/Title", handle::newUnicodeString("Abschnitt " + std::to_string(at + 1))},
                        {"/Parent", root},
                        {"/Dest", handle::newString(destination_name(at))}})));
    }
    for (std::size_t at = 0; at + 1 < entries.size(); ++at) {
        entries[at].replaceKey("/Next", entries[at + 1]);
        entries[at + 1].replaceKey("/Prev", entries[at]);
    }
    root.replaceKey("/First", entries.front());
    root.replaceKey("/Last", entries.back());
    root.replaceKey("/Count", handle::newInteger(static_cast<long long>(entries.size())));
    return root;
}

// A comment with its appearance but without the print flag: a viewer shows
// it, a printout does not.
handle comment(QPDF& document, const handle& font)
{
    handle appearance = handle::newStream(&document, "BT /Helv 9 Tf 2 4 Td (Anmerkung) Tj ET\n");
    appearance.getDict().replaceKey("/Type", name("/XObject"));
    appearance.getDict().replaceKey("/Subtype", name("/Form"));
    appearance.getDict().replaceKey("/BBox", handle::newFromRectangle({0, 0, 80, 16}));
    appearance.getDict().replaceKey("/Resources", font);
    return dictionary({{"/Type", name("/Annot")},
                       {"/Subtype", name("/Text")},
                       {"/Rect", handle::newFromRectangle({480, 780, 560, 796})},
                       {"/Contents", handle::newUnicodeString("Bitte pruefen")},
                       {"/AP", dictionary({{"/N", appearance}})}});
}

void write(QPDF& document, const char* path, bool object_streams)
{
    QPDFWriter writer(document, path);
    writer.setDeterministicID(true);
    if (object_streams) {
        writer.setObjectStreamMode(qpdf_o_generate);
    }
    writer.write();
}

void make_manual(const char* pages_path, const char* path)
{
    QPDF document;
    document.processFile(pages_path);
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
    const handle font = helvetica_resources(document);
    for (std::size_t at = 0; at < pages.size(); ++at) {
        const int number = static_cast<int>(at) + 1;
        if (number % figure_every == 0) {
            add_figure(document, pages[at], number);
        }
        handle annotations = handle::newArray();
        annotations.appendItem(document.makeIndirectObject(link(0, 40)));
        if (at + 1 < pages.size()) {
            annotations.appendItem(document.makeIndirectObject(link(at + 1, 20)));
        }
        if (number % comment_every == 0) {
            annotations.appendItem(document.makeIndirectObject(comment(document, font)));
        }
        pages[at].getObjectHandle().replaceKey("/Annots", annotations);
    }
    document.getRoot().replaceKey("/Names", named_destinations(document, pages));
    document.getRoot().replaceKey("/Outlines", outline(document, pages));
    document.getRoot().replaceKey("/PageMode", name("/UseOutlines"));
    document.getTrailer().getKey("/Info").replaceKey("/Title", handle::newUnicodeString("Handbuch"));
    write(document, path, true);
}

// Writes the spaces as they are asked for, so that they are never held in
// memory; the writer compresses them.
class spaces final : public QPDFObjectHandle::StreamDataProvider {
public:
    spaces(std::string before, std::uint64_t count, std::string after)
        : before_(std::move(before)), count_(count), after_(std::move(after))
    {
    }

    void provideStreamData(QPDFObjGen const& /*og*/, Pipeline* pipeline) override
    {
        pipeline->writeString(before_);
        const std::string block(1U << 16U, ' ');
        for (std::uint64_t left = count_; left > 0;) {
            const std::uint64_t now = left < block.size() ? left : block.size();
            pipeline->write(reinterpret_cast<unsigned char const*>(block.data()), static_cast<std::size_t>(now));
            left -= now;
        }
        pipeline->writeString(after_);
        pipeline->finish();
    }

private:
    std::string before_;
    std::uint64_t count_;
    std::string after_;
};

handle stream_of_spaces(QPDF& document, const std::string& before, std::uint64_t count, const std::string& after)
{
    handle stream = handle::newStream(&document);
    stream.replaceStreamData(std::make_shared<spaces>(before, count, after), handle::newNull(), handle::newNull());
    return stream;
}

void make_spaces(const char* path, std::uint64_t megabytes)
{
    QPDF document;
    document.emptyPDF();
    const std::uint64_t count = megabytes * 1000000U;
    handle contents = handle::newArray(
        {stream_of_spaces(document, "BT /Helv 24 Tf 72 700 Td (Am Anfang) Tj ET\n", count, ""),
         stream_of_spaces(document, "", count, "\nBT /Helv 24 Tf 72 600 Td (Am Ende) Tj ET\n")});
    handle page = dictionary({{"/Type", name("/Page")},
                              {"/MediaBox", handle::newFromRectangle({0, 0, 595.276, 841.89})},
                              {"/Resources", helvetica_resources(document)},
                              {"/Contents", contents}});
    QPDFPageDocumentHelper(document).addPage(document.makeIndirectObject(page), false);
    write(document, path, false);
}

handle a4_page(QPDF& document, const handle& contents, const handle& resources)
{
    return document.makeIndirectObject(dictionary({{"/Type", name("/Page")},
                                                   {"/MediaBox", handle::newFromRectangle({0, 0, 595.276, 841.89})},
                                                   {"/Resources", resources},
                                                   {"/Contents", contents}}));
}

void make_shared(const char* path, std::uint64_t megabytes, int pages)
{
    QPDF document;
    document.emptyPDF();
    const handle contents = stream_of_spaces(document, "BT /Helv 24 Tf 72 700 Td (Am Anfang) Tj ET\n",
                                             megabytes * 1000000U, "\nBT /Helv 24 Tf 72 600 Td (Am Ende) Tj ET\n");
    const handle resources = document.makeIndirectObject(helvetica_resources(document));
    for (int page = 0; page < pages; ++page) {
        QPDFPageDocumentHelper(document).addPage(a4_page(document, contents, resources), false);
    }
    write(document, path, false);
}

void make_appearance(const char* path, std::uint64_t megabytes)
{
    QPDF document;
    document.emptyPDF();
    handle page = a4_page(document, handle::newStream(&document, "BT /Helv 24 Tf 72 700 Td (Formular) Tj ET\n"),
                                helvetica_resources(document));
    handle appearance = stream_of_spaces(document, "/Tx BMC BT /Helv 12 Tf 2 5 Td (Alt) Tj ET\n",
                                         megabytes * 1000000U, "\nEMC\n");
    appearance.getDict().replaceKey("/Type", name("/XObject"));
    appearance.getDict().replaceKey("/Subtype", name("/Form"));
    appearance.getDict().replaceKey("/BBox", handle::newFromRectangle({0, 0, 300, 20}));
    const handle field = document.makeIndirectObject(dictionary({
        {"/Type", name("/Annot")},
        {"/Subtype", name("/Widget")},
        {"/FT", name("/Tx")},
        {"/T", handle::newString("name")},
        {"/V", handle::newString("Ausgefuellt")},
        {"/DA", handle::newString("/Helv 12 Tf 0 g")},
        {"/F", handle::newInteger(4)},
        {"/Rect", handle::newFromRectangle({72, 600, 372, 620})},
        {"/P", page},
        {"/AP", dictionary({{"/N", appearance}})},
    }));
    page.replaceKey("/Annots", handle::newArray({field}));
    QPDFPageDocumentHelper(document).addPage(page, false);
    document.getRoot().replaceKey("/AcroForm", dictionary({{"/Fields", handle::newArray({field})},
                                                           {"/NeedAppearances", handle::newBool(true)},
                                                           {"/DR", helvetica_resources(document)}}));
    write(document, path, false);
}

} // namespace

int main(int argument_count, char** arguments)
{
    const std::vector<std::string> words(arguments + 1, arguments + argument_count);
    try {
        if (words.size() == 3 && words[0] == "manual") {
            make_manual(arguments[2], arguments[3]);
        } else if (words.size() == 3 && words[0] == "spaces") {
            make_spaces(arguments[2], std::stoull(words[2]));
        } else if (words.size() == 4 && words[0] == "shared") {
            make_shared(arguments[2], std::stoull(words[2]), std::stoi(words[3]));
        } else if (words.size() == 3 && words[0] == "appearance") {
            make_appearance(arguments[2], std::stoull(words[2]));
        } else {
            std::fputs("usage: bench_document manual PAGES.pdf OUT.pdf | spaces OUT.pdf MEGABYTES | shared OUT.pdf "
                       "MEGABYTES PAGES | appearance OUT.pdf MEGABYTES\n",
                       stderr);
            return 1;
        }
    } catch (const std::exception& failed) {
        std::fprintf(stderr, "bench_document: %s\n", failed.what());
        return 2;
    }
    return 0;
}
