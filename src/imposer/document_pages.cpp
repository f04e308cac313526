#include "imposer/document_pages.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "imposer/optional_content.hpp"
#include "imposer/pdf_numbers.hpp"
#include "imposer/printed_annotations.hpp"
#include "imposer/sheet_format.hpp"

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

// Where no page of the document has a sound media box.
const rectangle a4_page{0, 0, 210 * points_per_millimetre, 297 * points_per_millimetre};

bool has_area(const rectangle& box)
{
    const double width = box.urx - box.llx;
    const double height = box.ury - box.lly;
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

std::optional<rectangle> sound_box(QPDFObjectHandle box)
{
    const rectangle area = box.getArrayAsRectangle();
    return has_area(area) ? std::optional<rectangle>(area) : std::nullopt;
}

rectangle intersection(const rectangle& one, const rectangle& other)
{
    const double llx = std::max(one.llx, other.llx);
    const double lly = std::max(one.lly, other.lly);
    return {llx, lly, std::max(llx, std::min(one.urx, other.urx)), std::max(lly, std::min(one.ury, other.ury))};
}

int quarter_turns(QPDFObjectHandle rotate)
{
    if (!rotate.isInteger()) {
        return 0;
    }
    const long long degrees = rotate.getIntValue();
    if (degrees % 90 != 0) {
        return 0;
    }
    return static_cast<int>(((degrees / 90) % 4 + 4) % 4);
}

// The size given to pages without a sound media box, and what the user is
// told about it.
struct size_for_broken_pages {
    rectangle media;
    std::string told;
};

// The size of the document's first page that has a sound media box.
size_for_broken_pages size_of_first_sound_page(std::vector<QPDFPageObjectHelper>& pages)
{
    for (std::size_t at = 0; at < pages.size(); ++at) {
        if (const std::optional<rectangle> media = sound_box(pages[at].getMediaBox())) {
            return {*media, "gedruckt in der Größe von Seite " + std::to_string(at + 1)};
        }
    }
    return {a4_page, "gedruckt in A4"};
}

// What a viewer shows of the page: its crop box within its media box, turned
// clockwise by its rotation. A box that encloses no area is replaced, and
// the replacement added to `problems`.
visible_page visible_part(QPDFPageObjectHelper& page, const size_for_broken_pages& fallback,
                          std::vector<std::string>& problems)
{
    const std::optional<rectangle> media = sound_box(page.getMediaBox());
    if (!media) {
        problems.push_back("die Seitengröße (MediaBox) fehlt oder ist ungültig; " + fallback.told);
    }
    visible_page visible{media.value_or(fallback.media), 90 * quarter_turns(page.getAttribute("/Rotate", false))};
    QPDFObjectHandle crop_box = page.getAttribute("/CropBox", false);
    if (crop_box.isNull()) {
        return visible;
    }
    const std::optional<rectangle> crop = sound_box(crop_box);
    const rectangle within = crop ? intersection(*crop, visible.box) : rectangle();
    if (has_area(within)) {
        visible.box = within;
    } else if (media) {
        problems.emplace_back("der sichtbare Bereich (CropBox) ist ungültig; gedruckt wird die ganze Seite");
    }
    return visible;
}

// The page's own box of that name within its media box, where it has one
// that encloses an area there: unlike the crop box, the trim and bleed
// boxes are not inherited.
std::optional<rectangle> own_box(QPDFPageObjectHelper& page, const char* name, const rectangle& media)
{
    QPDFObjectHandle box = page.getObjectHandle().getKey(name);
    const std::optional<rectangle> sound = box.isArray() ? sound_box(box) : std::nullopt;
    const rectangle within = sound ? intersection(*sound, media) : rectangle();
    return has_area(within) ? std::optional<rectangle>(within) : std::nullopt;
}

// Places the box that `frame` asks for instead of the crop box, where the
// page has it; tells whether it has. The bleed is drawn around the trim box.
bool take_frame(QPDFPageObjectHelper& page, page_frame frame, visible_page& visible)
{
    const std::optional<rectangle> media = sound_box(page.getMediaBox());
    const std::optional<rectangle> trim = media ? own_box(page, "/TrimBox", *media) : std::nullopt;
    if (frame == page_frame::trim && trim) {
        visible.box = *trim;
        return true;
    }
    const std::optional<rectangle> bleed = media ? own_box(page, "/BleedBox", *media) : std::nullopt;
    const rectangle finished = trim && bleed ? intersection(*trim, *bleed) : rectangle();
    if (frame == page_frame::bleed && has_area(finished)) {
        visible.box = finished;
        visible.bleed = *bleed;
        return true;
    }
    return false;
}

// The page's content streams that can be decoded, wholly or up to their
// damage; those whose filters are unknown give nothing, and make the page
// damaged.
struct page_content {
    std::vector<QPDFObjectHandle> readable;
    bool undecodable = false;
};

page_content content_of(QPDFPageObjectHelper& page)
{
    page_content content;
    for (QPDFObjectHandle& stream : page.getPageContents()) {
        bool decodable = false;
        stream.pipeStreamData(nullptr, &decodable, 0, qpdf_dl_specialized, true);
        if (decodable) {
            content.readable.push_back(stream);
        } else {
            content.undecodable = true;
        }
    }
    return content;
}

// Pages that draw the same content streams with the same resources in the
// same box, as those of a document that repeats pages do, share one form.
// A page is compared only with the pages that made the forms drawing its
// first stream first, so that pages which share nothing cost a look into a
// table by that stream, and nothing of theirs is copied.
class shared_forms {
public:
    explicit shared_forms(const document_pages& read) : read_(read) {}

    // The form of the page read next, which draws the document's streams
    // of these places among `read.content.streams`.
    std::size_t form_of(const std::vector<std::size_t>& streams, bool undecodable, const rectangle& box,
                        const QPDFObjectHandle& resources)
    {
        std::size_t& newest = streams.empty() ? newest_without_streams_ : newest_drawing(streams.front());
        std::string text; // of the page's resources, once compared by it
        for (std::size_t form = newest; form != none; form = forms_[form].older) {
            const std::size_t page = forms_[form].page;
            const rectangle& made = read_.document.pages[page].visible.drawn();
            if (read_.content.undecodable[page] == undecodable && same_area(made, box) &&
                read_.content.of_page[page] == streams && same_resources(form, resources, text)) {
                return form;
            }
        }
        forms_.push_back({read_.document.pages.size(), newest});
        newest = forms_.size() - 1;
        return newest;
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // Resources given in the page itself are written out with each page,
    // so pages that shared them share only their text: made once for each
    // page and each form compared by it, into `text` for the page.
    bool same_resources(std::size_t form, QPDFObjectHandle resources, std::string& text)
    {
        const QPDFObjectHandle& made = read_.document.pages[forms_[form].page].resources;
        if (made.isIndirect() || resources.isIndirect()) {
            return made.isIndirect() && resources.isIndirect() && made.getObjGen() == resources.getObjGen();
        }
        if (made.isSameObjectAs(resources)) {
            return true;
        }
        if (text.empty()) {
            text = resources.unparse();
        }
        return text_of_resources(form) == text;
    }

    const std::string& text_of_resources(std::size_t form)
    {
        if (form >= resources_texts_.size()) {
            resources_texts_.resize(forms_.size());
        }
        std::string& text = resources_texts_[form];
        if (text.empty()) {
            text = QPDFObjectHandle(read_.document.pages[forms_[form].page].resources).unparse();
        }
        return text;
    }

    std::size_t& newest_drawing(std::size_t stream)
    {
        if (stream >= newest_by_first_stream_.size()) {
            newest_by_first_stream_.resize(stream + 1, none);
        }
        return newest_by_first_stream_[stream];
    }

    struct made_form {
        std::size_t page;  // the first page that shows it
        std::size_t older; // the form made before it whose pages begin with the same stream, or none
    };

    const document_pages& read_;
    std::vector<made_form> forms_;            // by number
    std::vector<std::string> resources_texts_; // by the number of the form, where made
    std::vector<std::size_t> newest_by_first_stream_;
    std::size_t newest_without_streams_ = none;
};

// The title, author and subject, which print queues and viewers show.
QPDFObjectHandle information_kept(QPDF& document)
{
    QPDFObjectHandle kept = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle information = document.getTrailer().getKey("/Info");
    if (!information.isDictionary()) {
        return kept;
    }
    for (const char* key : {"/Title", "/Author", "/Subject"}) {
        QPDFObjectHandle value = information.getKey(key);
        if (value.isString()) {
            kept.replaceKey(key, QPDFObjectHandle::newString(value.getStringValue()));
        }
    }
    return kept;
}

user_text page_warning(std::string_view document_name, std::size_t number, const std::vector<std::string>& problems)
{
    std::string line = "Seite " + std::to_string(number) + ": " + problems.front();
    for (std::size_t at = 1; at < problems.size(); ++at) {
        line += "; " + problems[at];
    }
    return user_text::name(document_name) + ": Warnung: " + line;
}

} // namespace

document_pages read_document_pages(QPDF& document, std::vector<QPDFPageObjectHelper>& pages, page_frame frame)
{
    document_pages read{{{}, information_kept(document), {}}, {}, {}, {}};
    const print_layers layers(document);
    read.document.layers = layers.for_booklet();
    std::vector<std::vector<std::string>> undrawn = draw_printed_annotations(document, pages, layers);
    const size_for_broken_pages fallback = size_of_first_sound_page(pages);
    std::map<QPDFObjGen, std::size_t> stream_at;
    shared_forms forms(read);
    page_streams& content_of_pages = read.content;
    for (QPDFPageObjectHelper& page : pages) {
        page_content content = content_of(page);
        std::vector<std::size_t> own;
        for (QPDFObjectHandle& stream : content.readable) {
            const auto [at, first] = stream_at.try_emplace(stream.getObjGen(), content_of_pages.streams.size());
            if (first) {
                content_of_pages.streams.push_back(stream);
            }
            own.push_back(at->second);
        }
        const bool as_stored = content.readable.size() == 1 && !content.undecodable;
        std::vector<std::string>& problems = read.problems.emplace_back();
        visible_page visible = visible_part(page, fallback, problems);
        if (frame != page_frame::crop && !take_frame(page, frame, visible)) {
            read.without_frame.push_back(static_cast<std::int32_t>(read.document.pages.size()) + 1);
        }
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        const std::size_t form = forms.form_of(own, content.undecodable, visible.drawn(), resources);
        content_of_pages.of_page.push_back(std::move(own));
        content_of_pages.undecodable.push_back(content.undecodable);
        read.document.pages.push_back({visible, resources, std::move(content.readable), as_stored, form});
        const std::vector<std::string>& undrawn_here = undrawn[read.document.pages.size() - 1];
        problems.insert(problems.end(), undrawn_here.begin(), undrawn_here.end());
    }
    return read;
}

std::optional<user_text> frame_warning(std::string_view document_name, page_frame frame,
                                      const std::vector<std::int32_t>& without_frame)
{
    if (without_frame.empty()) {
        return std::nullopt;
    }
    const std::string lacking = frame == page_frame::trim ? "kein Endformat (TrimBox)"
                                                          : "keinen Anschnitt (BleedBox mit TrimBox)";
    const std::string pages = without_frame.size() == 1
                                  ? "Seite " + std::to_string(without_frame.front()) + " hat "
                                  : std::to_string(without_frame.size()) + " Seiten, die erste Seite " +
                                        std::to_string(without_frame.front()) + ", haben ";
    return user_text::name(document_name) + ": Warnung: " + pages + lacking +
           "; gedruckt wird dort der sichtbare Bereich (CropBox)";
}

std::vector<user_text> page_warnings(std::string_view document_name,
                                     const std::vector<std::vector<std::string>>& problems,
                                     const std::vector<bool>& damaged)
{
    std::vector<user_text> warnings;
    for (std::size_t at = 0; at < problems.size(); ++at) {
        std::vector<std::string> told = problems[at];
        if (damaged[at]) {
            told.emplace_back("der Inhalt ist beschädigt; gedruckt wird, was davon lesbar ist");
        }
        if (!told.empty()) {
            warnings.push_back(page_warning(document_name, at + 1, told));
        }
    }
    return warnings;
}

} // namespace bogenlauf::imposer
