/*
 * Builds the PDF files that tests read back, from scratch with qpdf and in one pass per file. For
 * a numbered document, each page is made from its number and the options, appended to the page
 * tree, and the form, inheritance and deeper tree are laid over the finished pages just before
 * writing. Choices and faults are looked up by page number, so a page without an entry comes out
 * plain and sound. A second path makes a single page from PDF syntax given as text, numbering its
 * objects before parsing them so that they can refer to each other. Two further functions alter a
 * document already made: one at the level of bytes, one by reordering its pages.
 */
#include "test_document.hpp"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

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
    // For an A4 page this gives 40, 70, 505.276, 811.89, so the middle of the crop box lies 25
    // points left of and 20 points above that of the media box. Media must be wider than 130 and
    // higher than 100 points, or the box turns inside out.
    return {media.llx + 40, media.lly + 70, media.urx - 90, media.ury - 30};
}

// The text goes into a PDF literal string as it is, so it must hold no backslash or unbalanced
// parenthesis. Its length is counted in bytes, which equals glyphs for ASCII only.
std::string centred_text(const std::string& text, double size, double centre_x, double baseline)
{
    // "Seite 1" at size 40 has 7 characters, so it starts 0.55 * 40 * 7 / 2 = 77 points left of
    // the centre.
    const double x = centre_x - mean_glyph_width * size * static_cast<double>(text.size()) / 2;
    std::ostringstream content;
    content << "BT /Helvetica " << size << " Tf " << x << " " << baseline << " Td (" << text << ") Tj ET\n";
    return content.str();
}

// Makes two text objects, the number first and the mark second; split_within_text_objects relies
// on there being at least one Tf and a later Td. The baseline of the number is at the middle of
// the shown box, that of the mark 36 points below its top edge.
std::string page_content(int number, const rectangle& shown)
{
    const double centre_x = (shown.llx + shown.urx) / 2;
    const double centre_y = (shown.lly + shown.ury) / 2;
    return centred_text("Seite " + std::to_string(number), number_size, centre_x, centre_y) +
           centred_text(top_mark, mark_size, centre_x, shown.ury - 1.5 * mark_size);
}

// Each line has 63 bytes, and whole lines are added until the wanted size is reached: 100 bytes
// asked for give 126, none give an empty string. The page number seeds the digits, so pages differ
// but every run makes the same ones.
std::string padding(std::size_t bytes, int number)
{
    std::string lines;
    auto state = static_cast<unsigned int>(number);
    while (lines.size() < bytes) {
        lines += "% ";
        for (int digit = 0; digit < 60; ++digit) {
            // Unsigned arithmetic wraps on overflow, as this kind of generator needs. The digit is
            // taken from the upper bits because the low ones repeat after a short period.
            state = state * 1103515245U + 12345U;
            lines += static_cast<char>('0' + (state >> 16U) % 10);
        }
        lines += "\n";
    }
    return lines;
}

// The font is one indirect object that all pages and appearances share, while the dictionaries
// around it are direct. Its key must stay /Helvetica, the name used by the content streams and by
// the /DA strings.
QPDFObjectHandle helvetica_resources(QPDF& document)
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

// The bytes are stored as if the filter had already encoded them. Nothing is encoded or checked
// here, which is what lets a caller pair data with a filter that cannot decode it.
QPDFObjectHandle stream_as_given(QPDF& document, const std::string& data, const char* filter)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&document);
    stream.replaceStreamData(data, QPDFObjectHandle::newName(filter), QPDFObjectHandle::newNull());
    return stream;
}

// Flate data that breaks off after the content: the content in one stored
// block, then a block of a type that does not exist. Comment lines after
// the words make the block long enough that a reader gets the words before
// it meets the damage.
std::string broken_off(const std::string& content)
{
    // A stored block gives its length in 16 bits, so content, padding included, must stay below
    // 65536 bytes. Short content ends up just over 30000.
    std::string stored = content;
    for (int line = 0; stored.size() < 30000; ++line) {
        stored += "% Zeile " + std::to_string(line) + "\n";
    }
    const auto length = static_cast<unsigned int>(stored.size());
    std::string data = "\x78\x01";     // zlib's header
    // Appended as a character, because a string literal holding only a zero byte would append
    // nothing.
    data += '\x00';                      // a stored block, not the last
    // The block's length and its one's complement follow, each low byte first; a reader rejects
    // the block if they do not match. A length of 30000, 0x7530, gives the bytes 30 75 CF 8A.
    for (const unsigned int half : {length, ~length}) {
        data += static_cast<char>(half & 0xffU);
        data += static_cast<char>((half >> 8U) & 0xffU);
    }
    data += stored;
    // The low three bits of 7 are all set: one marks the last block, the other two give the type.
    // The space must stay, since the d and a after it would otherwise be read as part of the hex
    // escape.
    data += "\x07 damaged";              // the last block, of the reserved type
    return data;
}

// Split where a reader must join the streams to make sense of them: within
// the text objects, once between the operands of Td and Td itself.
std::vector<std::string> split_within_text_objects(const std::string& content)
{
    // The first part ends right after the first Tf, and the second starts with the space behind
    // it. The last Td belongs to the top mark, so the second part ends with that mark's
    // coordinates and the third starts with their operator. Joined again, the three give the
    // content unchanged.
    const std::size_t first = content.find(" Tf ") + 3;
    const std::size_t second = content.rfind(" Td");
    return {content.substr(0, first), content.substr(first, second - first), content.substr(second)};
}

// Gives a single stream or an array of streams, both valid as /Contents. The map holds one fault
// at most for a page, and a page not in it gets its content whole.
QPDFObjectHandle contents_with(QPDF& document, const std::string& content, const std::map<int, content_fault>& faults,
                               int number)
{
    const auto fault = faults.find(number);
    if (fault == faults.end()) {
        return QPDFObjectHandle::newStream(&document, content);
    }
    QPDFObjectHandle streams = QPDFObjectHandle::newArray();
    switch (fault->second) {
    case content_fault::several_streams:
        for (const std::string& part : split_within_text_objects(content)) {
            streams.appendItem(QPDFObjectHandle::newStream(&document, part));
        }
        return streams;
    case content_fault::broken_off:
        return stream_as_given(document, broken_off(content), "/FlateDecode");
    case content_fault::broken_second_stream:
        streams.appendItem(QPDFObjectHandle::newStream(&document, content));
        // The second stream would draw nothing even if it were decoded in full, so all the page's
        // words are in the sound one before it.
        streams.appendItem(stream_as_given(document, broken_off("q Q\n"), "/FlateDecode"));
        return streams;
    case content_fault::unknown_filter:
        return stream_as_given(document, content, "/KeinFilter");
    }
    // Every named fault returns above, so only a value outside the enumeration gets here.
    throw std::logic_error("unknown content fault");
}

// The malformed box has four entries, but the third is a name instead of a number. A missing box
// is not handled here: set_box_keys then does not call this function.
QPDFObjectHandle media_box_with(const rectangle& media, const std::map<int, box_fault>& faults, int number)
{
    const auto fault = faults.find(number);
    if (fault != faults.end() && fault->second == box_fault::malformed_media_box) {
        return QPDFObjectHandle::parse("[0 0 /A4 842]");
    }
    return QPDFObjectHandle::newFromRectangle(media);
}

// A crop box fault takes precedence over `cropped`. For an A4 page the box outside starts at
// 605.276, 851.89, beyond the media box's upper right corner. The page's words are laid out in
// `shown` whatever the fault.
void set_box_keys(QPDFObjectHandle& page, const rectangle& media, const rectangle& shown, bool cropped,
                  const std::map<int, box_fault>& faults, int number)
{
    const auto fault = faults.find(number);
    if (fault == faults.end() || fault->second != box_fault::no_media_box) {
        page.replaceKey("/MediaBox", media_box_with(media, faults, number));
    }
    if (fault != faults.end() && fault->second == box_fault::crop_box_outside) {
        page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(
                                        {media.urx + 10, media.ury + 10, media.urx + 200, media.ury + 300}));
    } else if (cropped) {
        page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(shown));
    }
}

// A form XObject that shows the word, for an annotation's appearance.
QPDFObjectHandle appearance(QPDF& document, const QPDFObjectHandle& resources, const std::string& word)
{
    // An empty word gives a form that draws nothing, as the unticked state of the box needs. Any
    // other word goes in unescaped.
    QPDFObjectHandle form = QPDFObjectHandle::newStream(
        &document, word.empty() ? std::string() : "BT /Helvetica 12 Tf 2 5 Td (" + word + ") Tj ET\n");
    // The handle refers to the stream's own dictionary, so the keys set below become part of the
    // form.
    QPDFObjectHandle dictionary = form.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    // As large as the 120 by 20 areas that annotations_of hands out, so the appearance is shown
    // unscaled.
    dictionary.replaceKey("/BBox", QPDFObjectHandle::newFromRectangle({0, 0, 120, 20}));
    dictionary.replaceKey("/Resources", resources);
    return form;
}

// The result is indirect so that the page's /Annots and the form's /Fields can refer to the same
// object.
QPDFObjectHandle annotation(QPDF& document, const char* subtype, int flags, const rectangle& area)
{
    QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
    annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    annotation.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype));
    annotation.replaceKey("/Rect", QPDFObjectHandle::newFromRectangle(area));
    annotation.replaceKey("/F", QPDFObjectHandle::newInteger(flags));
    return document.makeIndirectObject(annotation);
}

// Bits of an annotation's /F entry, joined with |. An annotation without the print bit is left off
// a printout, and the hidden bit keeps it off even when the print bit is set.
constexpr int print_flag = 4;
constexpr int hidden_flag = 2;

// The annotations of an annotated page, one above the other from its lower
// left corner; the form's fields go into `fields`.
QPDFObjectHandle annotations_of(QPDF& document, int number, const QPDFObjectHandle& page, const rectangle& shown,
                                const QPDFObjectHandle& resources, QPDFObjectHandle& fields)
{
    std::vector<QPDFObjectHandle> made;
    // The height follows from how many annotations are in `made`, so each must be appended before
    // the next area is asked for, or two would overlap. The third one starts 40 + 30 * 2 = 100
    // points above the lower edge, with gaps of 10 points between neighbours.
    auto next_area = [&] {
        const double bottom = shown.lly + 40 + 30 * static_cast<double>(made.size());
        return rectangle{shown.llx + 40, bottom, shown.llx + 160, bottom + 20};
    };
    // The annotation is passed by value, but a handle shares its object, so the appearance also
    // reaches the one kept in `made`.
    auto shown_as = [&](QPDFObjectHandle made_annotation, const std::string& word) {
        QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
        appearances.replaceKey("/N", appearance(document, resources, word));
        made_annotation.replaceKey("/AP", appearances);
    };

    // This field gets a value but no /AP, so its word is seen only if the viewer builds an
    // appearance from /V and /DA.
    QPDFObjectHandle text_field = annotation(document, "/Widget", print_flag, next_area());
    text_field.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
    text_field.replaceKey("/T", QPDFObjectHandle::newString("Name " + std::to_string(number)));
    text_field.replaceKey("/V", QPDFObjectHandle::newString(printed_annotation_words[0]));
    text_field.replaceKey("/DA", QPDFObjectHandle::newString("/Helvetica 12 Tf 0 g"));
    made.push_back(text_field);

    QPDFObjectHandle ticked_box = annotation(document, "/Widget", print_flag, next_area());
    ticked_box.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
    ticked_box.replaceKey("/T", QPDFObjectHandle::newString("Zugesagt " + std::to_string(number)));
    ticked_box.replaceKey("/V", QPDFObjectHandle::newName("/Yes"));
    // /AS picks the appearance out of `states`, so it must name one of the keys there; /Off would
    // show the empty form.
    ticked_box.replaceKey("/AS", QPDFObjectHandle::newName("/Yes"));
    QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
    states.replaceKey("/Yes", appearance(document, resources, printed_annotation_words[1]));
    states.replaceKey("/Off", appearance(document, resources, ""));
    QPDFObjectHandle box_appearances = QPDFObjectHandle::newDictionary();
    box_appearances.replaceKey("/N", states);
    ticked_box.replaceKey("/AP", box_appearances);
    made.push_back(ticked_box);
    // Only these two are form fields; the other annotations stay out of `fields`. The array
    // gathers the fields of all annotated pages, and the page number in /T keeps their names
    // apart.
    for (const QPDFObjectHandle& field : {text_field, ticked_box}) {
        QPDFObjectHandle widget = field;
        widget.replaceKey("/P", page);
        fields.appendItem(widget);
    }

    made.push_back(annotation(document, "/Stamp", print_flag, next_area()));
    shown_as(made.back(), printed_annotation_words[2]);
    made.push_back(annotation(document, "/Text", 0, next_area()));
    shown_as(made.back(), unprinted_annotation_words[0]);
    made.push_back(annotation(document, "/Stamp", print_flag | hidden_flag, next_area()));
    shown_as(made.back(), unprinted_annotation_words[1]);
    made.push_back(annotation(document, "/Link", 0, next_area()));
    made.back().replaceKey("/Dest", QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/Fit")}));
    shown_as(made.back(), unprinted_annotation_words[2]);
    return QPDFObjectHandle::newArray(made);
}

// The filled form's field values have no appearances yet: a viewer makes
// them, as NeedAppearances asks.
void add_form(QPDF& document, const QPDFObjectHandle& fields, const QPDFObjectHandle& resources)
{
    // Called once, after all pages are made, since the form belongs to the whole document. /DR
    // supplies the font that the /DA strings name.
    QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", fields);
    form.replaceKey("/NeedAppearances", QPDFObjectHandle::newBool(true));
    form.replaceKey("/DR", resources);
    form.replaceKey("/DA", QPDFObjectHandle::newString("/Helvetica 12 Tf 0 g"));
    document.getRoot().replaceKey("/AcroForm", form);
}

// Makes the page as an indirect object but leaves adding it to the page tree to make_document.
// `fields` grows if the page is annotated.
QPDFObjectHandle new_page(QPDF& document, int number, const document_options& options,
                          const QPDFObjectHandle& resources, QPDFObjectHandle& fields)
{
    // Page numbers start at 1, and `sizes` must not be empty, as it is the divisor. With two
    // sizes, page 3 gets the first again: (3 - 1) % 2 = 0.
    const page_size size = options.sizes[static_cast<std::size_t>(number - 1) % options.sizes.size()];
    const rectangle media{0, 0, size.width, size.height};
    const bool cropped = options.cropped.count(number) != 0;
    const rectangle shown = cropped ? crop_box_in(media) : media;

    QPDFObjectHandle page = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    set_box_keys(page, media, shown, cropped, options.box_faults, number);
    // The words are laid out in unrotated coordinates, so a rotation turns them along with the
    // page.
    if (const auto rotation = options.rotations.find(number); rotation != options.rotations.end()) {
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotation->second));
    }
    page.replaceKey("/Resources", resources);
    const bool for_print = options.made_for_print.count(number) != 0;
    if (for_print) {
        page.replaceKey("/BleedBox", QPDFObjectHandle::newFromRectangle(media));
        page.replaceKey("/TrimBox", QPDFObjectHandle::newFromRectangle({print_bleed, print_bleed,
                                                                         media.urx - print_bleed,
                                                                         media.ury - print_bleed}));
    }
    // The ground comes first so that the words lie over it, and q and Q keep its grey from
    // colouring them.
    const std::string ground = for_print ? "q " + std::to_string(print_ground) + " g 0 0 " +
                                               std::to_string(media.urx) + " " + std::to_string(media.ury) +
                                               " re f Q\n"
                                         : "";
    // `numbers_before` changes only the number shown: page 2 with 10 before it shows "Seite 12",
    // while its options are still looked up under 2.
    page.replaceKey("/Contents",
                    contents_with(document, ground + page_content(number + options.numbers_before, shown) + padding(options.padding, number),
                                  options.content_faults, number));
    if (options.annotated.count(number) != 0) {
        page.replaceKey("/Annots", annotations_of(document, number, page, shown, resources, fields));
    }
    return page;
}

// The page tree gives page 1's media box, rotation and resources to all
// pages, which lose their own.
void inherit_from_page_tree(QPDF& document, const QPDFObjectHandle& first_page)
{
    // The value is copied to the tree before it is removed, because page 1 loses its own too. If
    // page 1 lacks a key, such as /Rotate, the other pages lose theirs and inherit nothing in its
    // place. Only pages already added are reached.
    QPDFObjectHandle tree = document.getRoot().getKey("/Pages");
    for (const char* key : {"/MediaBox", "/Rotate", "/Resources"}) {
        QPDFObjectHandle first = first_page;
        if (first.hasKey(key)) {
            tree.replaceKey(key, first.getKey(key));
        }
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
            page.getObjectHandle().removeKey(key);
        }
    }
}

void add_information(QPDF& document, const document_options& options)
{
    QPDFObjectHandle information = QPDFObjectHandle::newDictionary();
    for (const auto& [key, value] : {std::pair{"/Title", options.title}, std::pair{"/Author", options.author},
                                     std::pair{"/Subject", options.subject}}) {
        if (!value.empty()) {
            information.replaceKey(key, QPDFObjectHandle::newUnicodeString(value));
        }
    }
    // Without a title, author or subject the document gets no /Info at all.
    if (!information.getKeys().empty()) {
        document.getTrailer().replaceKey("/Info", document.makeIndirectObject(information));
    }
}

// Moves the pages of the tree's root down a chain of nodes, each the only
// kid of the one above. The library's page helpers would list the pages by
// recursion, so the chain is made of plain objects.
void hang_pages_below(QPDF& document, int levels)
{
    QPDFObjectHandle node = document.getRoot().getKey("/Pages");
    // The kids are kept before the loop overwrites the root's /Kids. Every node of the chain has
    // the same /Count, since all pages lie below each of them. With 3 levels, two nodes are added
    // and the pages hang from the second; with 1 the tree keeps its shape.
    const QPDFObjectHandle pages = node.getKey("/Kids");
    const QPDFObjectHandle count = node.getKey("/Count");
    for (int level = 1; level < levels; ++level) {
        QPDFObjectHandle kid = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
        kid.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        kid.replaceKey("/Parent", node);
        kid.replaceKey("/Count", count);
        node.replaceKey("/Kids", QPDFObjectHandle::newArray({kid}));
        node = kid;
    }
    node.replaceKey("/Kids", pages);
    // Each page must name its new parent, or attributes inherited through the chain could not be
    // found from the page upwards.
    for (QPDFObjectHandle& page : QPDFObjectHandle(pages).getArrayAsVector()) {
        page.replaceKey("/Parent", node);
    }
}

// Both strings have 20 characters, so exchanging them moves no other object and the file's offsets
// stay right. The first must be spelled just as the writer puts it in the file, because
// damaged_object searches for its bytes. In the second, the parenthesis is never closed.
constexpr const char* sound_unused_object = "<< /Zustand /Heil >>";
constexpr const char* damaged_unused_object = "<< /Zustand (Heil >>";

} // namespace

// Pages are numbered from 1, and a count of 0 gives a document without pages. Page 1 always keeps
// its own content, and a page in both sets that reuse it draws page 1's content alone.
void make_document(const std::string& path, int page_count, const document_options& options)
{
    QPDF document;
    document.emptyPDF();
    const QPDFObjectHandle resources = helvetica_resources(document);
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    QPDFPageDocumentHelper pages(document);
    // Set when page 1 is made, before any later page can ask for it. The later pages refer to the
    // same stream rather than to a copy.
    QPDFObjectHandle first_contents;
    for (int number = 1; number <= page_count; ++number) {
        QPDFObjectHandle page = new_page(document, number, options, resources, fields);
        if (number == 1) {
            first_contents = page.getKey("/Contents");
        } else if (options.drawing_first_page.count(number) != 0) {
            page.replaceKey("/Contents", first_contents);
        } else if (options.beginning_with_first_page.count(number) != 0) {
            page.replaceKey("/Contents", QPDFObjectHandle::newArray({first_contents, page.getKey("/Contents")}));
        }
        pages.addPage(page, false);
    }
    if (fields.getArrayNItems() > 0) {
        add_form(document, fields, resources);
    }
    // The count is checked because front() needs at least one page.
    if (options.inherited && page_count > 0) {
        inherit_from_page_tree(document, pages.getAllPages().front().getObjectHandle());
    }
    if (options.unused_object) {
        document.getRoot().replaceKey("/Unbenutzt",
                                      document.makeIndirectObject(QPDFObjectHandle::parse(sound_unused_object)));
    }
    add_information(document, options);
    // Comes after the last use of the page helpers, which would otherwise meet the chain.
    hang_pages_below(document, options.page_tree_levels);
    QPDFWriter writer(document, path.c_str());
    // The file's ID is derived from its content instead of the time, so equal options give equal
    // bytes.
    writer.setDeterministicID(true);
    writer.setLinearization(options.linearized);
    writer.write();
}

namespace {

// The string with each {name} replaced by a reference to the named object.
std::string with_references(std::string text, const std::map<std::string, QPDFObjectHandle>& objects)
{
    // With an object numbered 7, {name} becomes "7 0 R"; the generation is 0 because the objects
    // are newly made. The search goes on from the inserted reference, which holds no brace and so
    // cannot match again. A name that is not in the map stays in the text as it is.
    for (const auto& [name, object] : objects) {
        const std::string placeholder = "{" + name + "}";
        const std::string reference = std::to_string(object.getObjectID()) + " 0 R";
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
            text.replace(at, placeholder.size(), reference);
        }
    }
    return text;
}

} // namespace

void make_one_page_document(const std::string& path, const one_page_document& document_made)
{
    QPDF document;
    document.emptyPDF();
    std::map<std::string, QPDFObjectHandle> objects;
    // First every object gets its number, with null or an empty stream in its place, and only then
    // is any text parsed. This lets objects refer to later ones or to each other in a circle.
    for (const auto& entry : document_made.named) {
        objects[entry.first] = document.makeIndirectObject(QPDFObjectHandle::newNull());
    }
    for (const auto& entry : document_made.streams) {
        objects[entry.first] = QPDFObjectHandle::newStream(&document);
    }
    const auto parsed = [&](const std::string& text) {
        return QPDFObjectHandle::parse(&document, with_references(text, objects));
    };
    for (const auto& [name, text] : document_made.named) {
        // The object keeps its number, so references already written into other texts stay right.
        document.replaceObject(objects[name].getObjGen(), parsed(text));
    }
    for (const auto& [name, stream] : document_made.streams) {
        QPDFObjectHandle made = objects[name];
        // The dictionary goes in before the data, because replaceStreamData enters the length and
        // filter into the dictionary the stream has at that moment. The nulls declare the data
        // unfiltered.
        made.replaceDict(parsed(stream.first));
        made.replaceStreamData(stream.second, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
    const rectangle media{0, 0, a5.width, a5.height};
    QPDFObjectHandle page = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(media));
    // The caller's entries land in the same dictionary as /Font, so they must not bring a /Font of
    // their own.
    page.replaceKey("/Resources", parsed("<< /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                         "/Encoding /WinAnsiEncoding >> >> " +
                                         document_made.resources + " >>"));
    page.replaceKey("/Contents",
                    QPDFObjectHandle::newStream(&document, with_references(document_made.content, objects)));
    std::string annotations = "[";
    for (const std::string& annotation : document_made.annotations) {
        annotations += " " + annotation;
    }
    QPDFObjectHandle listed = QPDFObjectHandle::newArray();
    // All annotations are parsed as one array, so each may be a dictionary written out or a
    // reference such as {name}. Those written out are made indirect, and those referred to keep
    // their object; both then get this page as /P.
    for (QPDFObjectHandle& annotation : parsed(annotations + " ]").getArrayAsVector()) {
        listed.appendItem(annotation.isIndirect() ? annotation : document.makeIndirectObject(annotation));
        listed.getArrayItem(listed.getArrayNItems() - 1).replaceKey("/P", page);
    }
    page.replaceKey("/Annots", listed);
    QPDFPageDocumentHelper(document).addPage(page, false);
    QPDFObjectHandle catalog_entries = parsed("<< " + document_made.catalog + " >>");
    // An entry with a key the catalog already has, such as /Pages, would replace it.
    for (const std::string& key : catalog_entries.getKeys()) {
        document.getRoot().replaceKey(key, catalog_entries.getKey(key));
    }
    QPDFWriter writer(document, path.c_str());
    writer.setDeterministicID(true);
    writer.write();
}

std::string damaged_object(const std::string& document_bytes)
{
    std::string damaged = document_bytes;
    const std::size_t at = damaged.find(sound_unused_object);
    // Happens for a document made without `unused_object`, and also if the object is not in the
    // file as plain text.
    if (at == std::string::npos) {
        throw std::logic_error("the document has no unused object to damage");
    }
    damaged.replace(at, std::string(damaged_unused_object).size(), damaged_unused_object);
    return damaged;
}

// Page numbers outside the document, 0 included, make at() throw before anything is written. Equal
// numbers keep the order.
void swap_pages(const std::string& path, int first, int second)
{
    // Read whole first: the library reads the file as it needs its parts.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    QPDF document;
    // The library does not copy the bytes, so `bytes` must outlive `document`, which its earlier
    // declaration ensures. It also means the file can be overwritten while the document is still
    // in use.
    document.processMemoryFile(path.c_str(), bytes.data(), bytes.size());
    QPDFPageDocumentHelper pages(document);
    std::vector<QPDFPageObjectHelper> in_order = pages.getAllPages();
    std::swap(in_order.at(static_cast<std::size_t>(first - 1)), in_order.at(static_cast<std::size_t>(second - 1)));
    // The order is changed in the list, then all pages are taken out and appended again in that
    // order. The handles in the list keep the pages available while the tree is empty.
    for (QPDFPageObjectHelper& page : in_order) {
        pages.removePage(page);
    }
    for (QPDFPageObjectHelper& page : in_order) {
        pages.addPage(page, false);
    }
    QPDFWriter writer(document, path.c_str());
    writer.write();
}

} // namespace bogenlauf::testing
