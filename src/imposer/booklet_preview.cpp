#include "imposer/booklet_preview.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/pdf_numbers.hpp"
#include "imposer/pdf_writing.hpp"
#include "imposer/sheet_pages.hpp"
#include "imposer/standard_fonts.hpp"

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

// The strip below the pages that says where they are printed.
constexpr double label_height = 24;
constexpr double label_size = 9;
constexpr double label_margin = 6;

// Where a page of the booklet or of its cover is printed: on which side of
// which output, of the booklet's plan or the cover's.
struct printed_at {
    std::size_t output = 0; // the booklet's outputs first, then the cover's
    std::size_t side = 0;   // in the output, from 0
    const planned_side* on = nullptr;
    const planned_page* page = nullptr;
    const booklet_plan* plan = nullptr;
};

// By the page of the plan, from 1 at 0; the plan's outputs follow the
// `outputs_before` of another.
std::vector<printed_at> where_printed(const booklet_plan& plan, std::size_t outputs_before)
{
    std::vector<printed_at> pages(static_cast<std::size_t>(plan.size()));
    for (std::size_t output = 0; output < plan.outputs.size(); ++output) {
        const std::vector<planned_side>& sides = plan.outputs[output];
        for (std::size_t side = 0; side < sides.size(); ++side) {
            for (const planned_page& page : sides[side].pages) {
                pages[static_cast<std::size_t>(page.booklet_page - 1)] = {outputs_before + output, side,
                                                                          &sides[side], &page, &plan};
            }
        }
    }
    return pages;
}

// The pages as the reader meets them: the cover's outside and inside front,
// the booklet's pages, the cover's inside and outside back.
std::vector<printed_at> in_reading_order(const std::vector<printed_at>& booklet, const std::vector<printed_at>& cover)
{
    if (cover.empty()) {
        return booklet;
    }
    std::vector<printed_at> pages(cover.begin(), cover.begin() + 2);
    pages.insert(pages.end(), booklet.begin(), booklet.end());
    pages.insert(pages.end(), cover.begin() + 2, cover.end());
    return pages;
}

// From a cell of `width` by `height` whose page is turned by `quarter_turns`
// clockwise onto that page upright, its lower left corner at the origin.
QPDFMatrix upright_from_cell(int quarter_turns, double width, double height)
{
    switch (quarter_turns) {
    case 1:
        return {0, 1, -1, 0, height, 0};
    case 2:
        return {-1, 0, 0, -1, width, height};
    case 3:
        return {0, -1, 1, 0, 0, width};
    default:
        return {};
    }
}

struct page_size {
    double width;
    double height;
};

page_size upright_size(const rectangle& cell, int quarter_turns)
{
    const double width = cell.urx - cell.llx;
    const double height = cell.ury - cell.lly;
    return quarter_turns % 2 == 1 ? page_size{height, width} : page_size{width, height};
}

std::string number(double value)
{
    return decimal_number(value, 2);
}

// "Bogen 3, innen; Lage 1": the sheet and its side the page is printed on;
// "Umschlag, außen" for a cover printed apart.
user_text label_of(const planned_side& side, bool cover)
{
    const char* face = side.outside ? ", außen" : ", innen";
    if (cover) {
        return std::string("Umschlag") + face;
    }
    return "Bogen " + std::to_string(side.sheet + 1) + face + "; Lage " + std::to_string(side.signature + 1);
}

QPDFObjectHandle label_font(QPDF& preview)
{
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/Schrift", preview.makeIndirectObject(standard_font("/Helvetica", font_encoding::windows)));
    return fonts;
}

// The booklet's files as read back, and each of their sides as a form of
// the preview, made once however many pages show it. The preview is made
// in the first file: the forms of its sides draw the objects it holds,
// where a preview of its own would copy each of them; its catalog and
// pages give way to the preview's, which leaves them out when it is
// written.
class written_sides {
public:
    explicit written_sides(const std::vector<std::string>& written)
    {
        for (const std::string& bytes : written) {
            auto& file = files_.emplace_back(std::make_unique<QPDF>());
            file->setSuppressWarnings(true);
            file->processMemoryFile("booklet file", bytes.data(), bytes.size());
            sides_.push_back(QPDFPageDocumentHelper(*file).getAllPages());
        }
        QPDF& preview = *files_.front();
        QPDFObjectHandle pages = QPDFObjectHandle::newDictionary();
        pages.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        pages.replaceKey("/Kids", QPDFObjectHandle::newArray());
        pages.replaceKey("/Count", QPDFObjectHandle::newInteger(0));
        QPDFObjectHandle catalog = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
        catalog.replaceKey("/Pages", preview.makeIndirectObject(pages));
        if (QPDFObjectHandle layers = layers_of_every_file(); layers.isInitialized()) {
            catalog.replaceKey("/OCProperties", layers);
        }
        preview.getTrailer().replaceKey("/Root", preview.makeIndirectObject(catalog));
        preview.updateAllPagesCache();
    }

    [[nodiscard]] QPDF& preview() const { return *files_.front(); }

    QPDFObjectHandle form_of(std::size_t output, std::size_t side)
    {
        QPDFObjectHandle& form = forms_[{output, side}];
        if (!form.isInitialized()) {
            form = form_in_preview(sides_.at(output).at(side));
        }
        return form;
    }

private:
    // The layers of the files and the ones they hide, so that the preview
    // shows what the sheets print: without them a viewer shows every
    // layer. A layer of another file is the preview's copy of it, the one
    // its copied sides draw.
    QPDFObjectHandle layers_of_every_file()
    {
        QPDF& preview = this->preview();
        QPDFObjectHandle layers = QPDFObjectHandle::newArray();
        QPDFObjectHandle hidden = QPDFObjectHandle::newArray();
        for (const std::unique_ptr<QPDF>& file : files_) {
            QPDFObjectHandle properties = file->getRoot().getKey("/OCProperties");
            if (!properties.isDictionary()) {
                continue;
            }
            const auto in_preview = [&](const QPDFObjectHandle& layer) {
                return file.get() == &preview ? layer : preview.copyForeignObject(layer);
            };
            for (QPDFObjectHandle& layer : properties.getKey("/OCGs").getArrayAsVector()) {
                layers.appendItem(in_preview(layer));
            }
            for (QPDFObjectHandle& layer : properties.getKey("/D").getKey("/OFF").getArrayAsVector()) {
                hidden.appendItem(in_preview(layer));
            }
        }
        if (layers.getArrayNItems() == 0) {
            return {};
        }
        QPDFObjectHandle configuration = QPDFObjectHandle::newDictionary();
        configuration.replaceKey("/OFF", hidden);
        QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
        properties.replaceKey("/OCGs", layers);
        properties.replaceKey("/D", configuration);
        return properties;
    }

    // The side's page, copied into the preview from another file, /Parent
    // left out, made a form: its content stream as stored, which the sides
    // of one layout share, and its resources. The library's own form of a
    // page takes the content decoded, to be compressed again.
    QPDFObjectHandle form_in_preview(QPDFPageObjectHelper& side)
    {
        QPDF& preview = this->preview();
        QPDFObjectHandle page = side.getObjectHandle();
        if (&page.getQPDF() != &preview) {
            page = preview.copyForeignObject(page);
        }
        QPDFObjectHandle contents = page.getKey("/Contents");
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&preview);
        form.replaceStreamData(stored_data_of(contents), contents.getDict().getKey("/Filter"),
                               contents.getDict().getKey("/DecodeParms"));
        // Written as the booklet file stores it: compressing each side's
        // copy of a sheet's few dozen bytes took longer than it saved.
        form.setFilterOnWrite(false);
        QPDFObjectHandle dictionary = form.getDict();
        dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dictionary.replaceKey("/Resources", page.getKey("/Resources"));
        dictionary.replaceKey("/BBox", pdf_rectangle(side.getTrimBox().getArrayAsRectangle()));
        return form;
    }

    std::shared_ptr<Buffer> stored_data_of(QPDFObjectHandle contents)
    {
        std::shared_ptr<Buffer>& data = stored_data_[contents.getObjGen()];
        if (!data) {
            data = contents.getRawStreamData();
        }
        return data;
    }

    std::vector<std::unique_ptr<QPDF>> files_;
    std::vector<std::vector<QPDFPageObjectHelper>> sides_;
    std::map<std::pair<std::size_t, std::size_t>, QPDFObjectHandle> forms_;
    std::map<QPDFObjGen, std::shared_ptr<Buffer>> stored_data_;
};

class preview_pages {
public:
    preview_pages(QPDF& preview, const booklet_plan& plan, const sheet_format& sheet, written_sides& sides)
        : preview_(preview), booklet_(plan), sheet_(sheet), sides_(sides), fonts_(label_font(preview))
    {
    }

    QPDFObjectHandle steps_page(const std::string& content)
    {
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts_);
        return new_page({0, 0, sheet_.width, sheet_.height}, resources, QPDFObjectHandle::newStream(&preview_, content));
    }

    // The page of the preview that shows the page printed there.
    QPDFObjectHandle page_of(const printed_at& at)
    {
        const rectangle cell = cell_of(sheet_, at.plan->folding, *at.page);
        const page_size size = upright_size(cell, at.page->quarter_turns);
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Bogenseite", sides_.form_of(at.output, at.side));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        resources.replaceKey("/Font", fonts_);
        QPDFObjectHandle contents = QPDFObjectHandle::newArray();
        contents.appendItem(cut_out_stream_of(at, cell));
        contents.appendItem(label_stream_of(*at.on, at.plan != &booklet_));
        return new_page({0, 0, size.width, size.height + label_height}, resources, contents);
    }

private:
    QPDFObjectHandle new_page(const rectangle& box, const QPDFObjectHandle& resources,
                              const QPDFObjectHandle& content)
    {
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", box_of(box));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", content);
        return preview_.makeIndirectObject(page);
    }

    // The cell of the written side, clipped, turned upright and moved
    // above the label. The rest of the side lies beyond the page, where no
    // reader takes its text for the page's.
    [[nodiscard]] std::string cut_out(const printed_at& at, const rectangle& cell) const
    {
        const page_size size = upright_size(cell, at.page->quarter_turns);
        QPDFMatrix placed;
        placed.translate(0, label_height);
        placed.concat(upright_from_cell(at.page->quarter_turns, cell.urx - cell.llx, cell.ury - cell.lly));
        placed.translate(-cell.llx, -cell.lly);
        if (at.on->turned) {
            placed.concat(turned_side(sheet_));
        }
        return "q 0 " + number(label_height) + " " + number(size.width) + " " + number(size.height) + " re W n " +
               pdf_matrix(placed) + " cm /Bogenseite Do Q\n";
    }

    // The page's edges, where the sheet is cut or folded.
    static std::string frame(const page_size& size)
    {
        return "q 0.6 G 0.5 w 0 " + number(label_height) + " " + number(size.width) + " " + number(size.height) +
               " re S Q\n";
    }

    static std::string label(const planned_side& side, bool cover)
    {
        return "BT /Schrift " + number(label_size) + " Tf " + number(label_margin) + " " +
               number((label_height - label_size) / 2) + " Td " + pdf_string(label_of(side, cover)) + " Tj ET\n";
    }

    // Each page's content is the cut-out with its frame, shared by the
    // pages cut out of the same cell of sides turned alike, then the label,
    // shared by the pages of a side: a stream of its own for each page was
    // a third of the preview's objects.
    QPDFObjectHandle cut_out_stream_of(const printed_at& at, const rectangle& cell)
    {
        QPDFObjectHandle& stream =
            cut_outs_[{at.page->quarter_turns, at.on->turned, cell.llx, cell.lly, cell.urx, cell.ury}];
        if (!stream.isInitialized()) {
            stream = uncompressed_stream(cut_out(at, cell) + frame(upright_size(cell, at.page->quarter_turns)));
        }
        return stream;
    }

    QPDFObjectHandle label_stream_of(const planned_side& side, bool cover)
    {
        QPDFObjectHandle& stream = labels_[&side];
        if (!stream.isInitialized()) {
            stream = uncompressed_stream(label(side, cover));
        }
        return stream;
    }

    QPDFObjectHandle uncompressed_stream(const std::string& content)
    {
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&preview_, content);
        // A few hundred bytes: compressing would take longer than it saves.
        stream.setFilterOnWrite(false);
        return stream;
    }

    // Pages of one size share one box, as the booklet's forms do.
    QPDFObjectHandle box_of(const rectangle& box)
    {
        QPDFObjectHandle& shared = boxes_[{box.urx, box.ury}];
        if (!shared.isInitialized()) {
            shared = pdf_rectangle(box);
        }
        return shared;
    }

    QPDF& preview_;
    const booklet_plan& booklet_;
    const sheet_format& sheet_;
    written_sides& sides_;
    QPDFObjectHandle fonts_;
    std::map<std::tuple<int, bool, double, double, double, double>, QPDFObjectHandle> cut_outs_;
    std::map<const planned_side*, QPDFObjectHandle> labels_;
    std::map<std::pair<double, double>, QPDFObjectHandle> boxes_;
};

// The files as read, the first of them made the preview, which takes its
// sides from them as it is written, and their bytes, which those read.
struct made_preview {
    std::vector<std::string> written;
    std::unique_ptr<written_sides> sides;
};

// Viewers show the steps beside the front cover, then the spreads, as the
// booklet is read, and the back cover alone: the steps' page comes first,
// so the front cover is the second, on the right of the first pair. Each
// booklet page is a page of its own, so that the rest of the sheet it is
// cut from lies beyond it.
void show_as_spreads(QPDF& preview, bool right_to_left)
{
    QPDFObjectHandle catalog = preview.getRoot();
    catalog.replaceKey("/PageLayout", QPDFObjectHandle::newName("/TwoPageLeft"));
    if (right_to_left) {
        QPDFObjectHandle preferences = QPDFObjectHandle::newDictionary();
        preferences.replaceKey("/Direction", QPDFObjectHandle::newName("/R2L"));
        catalog.replaceKey("/ViewerPreferences", preferences);
    }
}

} // namespace

std::shared_ptr<const void> write_preview(const booklet_plan& plan, const booklet_plan* cover_plan,
                                          const imposing_settings& settings, const std::string& steps_drawn,
                                          std::vector<std::string> written, output_sink& sink)
{
    auto made = std::make_shared<made_preview>();
    made->written = std::move(written);
    made->sides = std::make_unique<written_sides>(made->written);
    QPDF& preview = made->sides->preview();
    preview_pages pages(preview, plan, settings.sheet, *made->sides);
    QPDFPageDocumentHelper preview_document(preview);
    preview_document.addPage(pages.steps_page(steps_drawn), false);
    const std::vector<printed_at> cover =
        cover_plan != nullptr ? where_printed(*cover_plan, plan.outputs.size()) : std::vector<printed_at>{};
    for (const printed_at& at : in_reading_order(where_printed(plan, 0), cover)) {
        preview_document.addPage(pages.page_of(at), false);
    }
    show_as_spreads(preview, settings.right_to_left);
    write_outputs({settings.preview_name}, sink,
                  [&](std::size_t /*output*/, Pipeline& pipeline) { write_pdf(preview, pipeline); });
    return made;
}

} // namespace bogenlauf::imposer
