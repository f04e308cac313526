#include "imposer/imposer.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <qpdf/Pl_Concatenate.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "imposer/booklet_plan.hpp"
#include "imposer/library_warnings.hpp"
#include "imposer/pdf_numbers.hpp"

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

// An object of the document as part of the output: what it refers to is
// copied once into each output, however many pages share it. The page tree
// stays out, as the library leaves it out of what it copies.
// NOLINTNEXTLINE(misc-no-recursion): direct objects nest only as deep as the library parses them.
QPDFObjectHandle copied(QPDF& output, QPDFObjectHandle object)
{
    if (object.isPageObject() || object.isPagesObject()) {
        return QPDFObjectHandle::newNull();
    }
    if (object.isIndirect()) {
        return output.copyForeignObject(object);
    }
    if (object.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (const auto& [key, value] : object.getDictAsMap()) {
            copy.replaceKey(key, copied(output, value));
        }
        return copy;
    }
    if (object.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        for (const QPDFObjectHandle& item : object.getArrayAsVector()) {
            copy.appendItem(copied(output, item));
        }
        return copy;
    }
    return object.shallowCopy();
}

// The page's content streams decoded one after the other, a newline between
// them, as the writer asks for them: never held in memory, however large.
// Whatever a stream yields before its damage is kept.
class joined_content final : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit joined_content(std::vector<QPDFObjectHandle> streams) : streams_(std::move(streams)) {}

    void provideStreamData(QPDFObjGen const& /*og*/, Pipeline* pipeline) override
    {
        // Each stream finishes the pipeline it is decoded into; the
        // writer's may be finished only once, after the last.
        Pl_Concatenate joined("joined content streams", pipeline);
        for (std::size_t at = 0; at < streams_.size(); ++at) {
            if (at > 0) {
                joined.writeCStr("\n");
            }
            static_cast<void>(decode_content_stream(streams_[at], joined));
        }
        joined.manualFinish();
    }

private:
    std::vector<QPDFObjectHandle> streams_;
};

// A stream's data as the document stores it, still encoded, as the writer
// asks for it.
class data_as_stored final : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit data_as_stored(const QPDFObjectHandle& stream) : stream_(stream) {}

    void provideStreamData(QPDFObjGen const& /*og*/, Pipeline* pipeline) override
    {
        stream_.pipeStreamData(pipeline, nullptr, 0, qpdf_dl_none, false);
    }

private:
    QPDFObjectHandle stream_;
};

// Makes the stream's data the page's content streams joined.
void join_content(QPDFObjectHandle stream, const document_page& page)
{
    stream.replaceStreamData(std::make_shared<joined_content>(page.content), QPDFObjectHandle::newNull(),
                             QPDFObjectHandle::newNull());
}

bool same_area(const rectangle& one, const rectangle& other)
{
    return one.llx == other.llx && one.lly == other.lly && one.urx == other.urx && one.ury == other.ury;
}

// The document pages as form XObjects of one output.
class output_forms {
public:
    output_forms(QPDF& output, const std::vector<document_page>& pages) : output_(output), pages_(pages) {}

    [[nodiscard]] const document_page& page(std::size_t at) const { return pages_[at]; }

    // The page as a form that shows its visible box, made once for all the
    // pages that share it. Its one content stream is copied as it is
    // stored, not decoded and encoded again, so that text, fonts and images
    // stay exact and imposing is as fast as copying; several are joined
    // into one.
    QPDFObjectHandle form_of(std::size_t at)
    {
        const document_page& page = pages_[at];
        if (page.form >= made_.size()) {
            made_.resize(page.form + 1);
        }
        QPDFObjectHandle& form = made_[page.form];
        if (form.isInitialized()) {
            return form;
        }
        if (page.content_as_stored) {
            form = stored_copy(page.content.front());
            stored_.emplace_back(at, form);
        } else {
            form = QPDFObjectHandle::newStream(&output_);
            join_content(form, page);
        }
        QPDFObjectHandle dictionary = form.getDict();
        dictionary.replaceKey("/Type", xobject_type_);
        dictionary.replaceKey("/Subtype", form_subtype_);
        dictionary.replaceKey("/BBox", box_of(page));
        dictionary.replaceKey("/Resources", resources_of(page));
        return form;
    }

    // Hands over the forms made as stored so far, and forgets them.
    std::vector<std::pair<std::size_t, QPDFObjectHandle>> take_stored_forms() { return std::move(stored_); }

private:
    // The stream as stored: its copy, or where that carries the box and
    // resources of another form already, a stream of its own with the same
    // data, filters and all.
    QPDFObjectHandle stored_copy(QPDFObjectHandle stream)
    {
        if (copied_streams_.insert(stream.getObjGen()).second) {
            return output_.copyForeignObject(stream);
        }
        QPDFObjectHandle dictionary = stream.getDict();
        QPDFObjectHandle copy = QPDFObjectHandle::newStream(&output_);
        copy.replaceStreamData(std::make_shared<data_as_stored>(stream), copied(output_, dictionary.getKey("/Filter")),
                               copied(output_, dictionary.getKey("/DecodeParms")));
        return copy;
    }

    // Forms of one size share one box, as all share the names of their
    // type: the library spends about a kilobyte on an array of four
    // numbers. The writer writes them out where each form has them.
    QPDFObjectHandle box_of(const document_page& page)
    {
        const rectangle& box = page.visible.box;
        if (!last_box_.isInitialized() || !same_area(box, last_box_area_)) {
            last_box_area_ = box;
            last_box_ = pdf_rectangle(box);
        }
        return last_box_;
    }

    // Pages that inherit their resources share them; so do their forms, in
    // one object instead of a copy each.
    QPDFObjectHandle resources_of(const document_page& page)
    {
        QPDFObjectHandle resources = page.resources;
        if (resources.isIndirect()) {
            return copied(output_, resources);
        }
        if (!last_resources_.isInitialized() || !resources.isSameObjectAs(last_resources_)) {
            last_resources_ = resources;
            last_copy_ = output_.makeIndirectObject(copied(output_, resources));
        }
        return last_copy_;
    }

    QPDF& output_;
    const std::vector<document_page>& pages_;
    std::vector<QPDFObjectHandle> made_; // by the number of the form
    std::set<QPDFObjGen> copied_streams_;
    std::vector<std::pair<std::size_t, QPDFObjectHandle>> stored_;
    QPDFObjectHandle xobject_type_ = QPDFObjectHandle::newName("/XObject");
    QPDFObjectHandle form_subtype_ = QPDFObjectHandle::newName("/Form");
    rectangle last_box_area_;
    QPDFObjectHandle last_box_;
    QPDFObjectHandle last_resources_; // in the document
    QPDFObjectHandle last_copy_;      // in the output
};

// The turn of a side by 180 degrees about the sheet's centre.
QPDFMatrix turned_side(const sheet_format& sheet)
{
    return {-1, 0, 0, -1, sheet.width, sheet.height};
}

// The sheets' content streams of one output, one for each text: most
// sheets show their two pages at the same places, and share one stream, as
// pages may.
class sheet_contents {
public:
    explicit sheet_contents(QPDF& output) : output_(output) {}

    QPDFObjectHandle stream_of(const std::string& content)
    {
        QPDFObjectHandle& stream = streams_[content];
        if (!stream.isInitialized()) {
            stream = QPDFObjectHandle::newStream(&output_, content);
            // A few dozen bytes: compressing would take longer than it saves.
            stream.setFilterOnWrite(false);
        }
        return stream;
    }

private:
    QPDF& output_;
    std::map<std::string, QPDFObjectHandle> streams_;
};

class side_page {
public:
    side_page(QPDF& output, output_forms& forms, sheet_contents& contents, const sheet_format& sheet, bool turned)
        : output_(output), forms_(forms), contents_(contents), sheet_(sheet), turned_(turned)
    {
        xobjects_ = QPDFObjectHandle::newDictionary();
    }

    // Draws the document page at `shown` on the left or the right half,
    // moved by `shift` towards the fold; gives how much it had to be scaled
    // down.
    double place(std::size_t shown, bool on_left, double shift)
    {
        const double half_width = sheet_.width / 2;
        const double left = on_left ? 0 : half_width;
        const page_placement placed =
            place_into_half(forms_.page(shown).visible, {left, 0, left + half_width, sheet_.height}, shift,
                            on_left ? fold_side::right : fold_side::left);
        QPDFMatrix drawn = turned_ ? turned_side(sheet_) : QPDFMatrix();
        drawn.concat(placed.drawn);

        const std::string name = on_left ? "/Links" : "/Rechts";
        xobjects_.replaceKey(name, forms_.form_of(shown));
        content_ += "q " + pdf_matrix(drawn) + " cm " + name + " Do Q\n";
        return placed.reduction;
    }

    QPDFObjectHandle finished_page()
    {
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects_);
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", contents_.stream_of(content_));
        return output_.makeIndirectObject(page);
    }

private:
    QPDF& output_;
    output_forms& forms_;
    sheet_contents& contents_;
    const sheet_format& sheet_;
    bool turned_;
    QPDFObjectHandle xobjects_;
    std::string content_;
};

// A planned side as the halves of a folded sheet.
sheet_side as_halves(const planned_side& planned)
{
    const planned_page& left = planned.pages[0];
    const planned_page& right = planned.pages[1];
    return {{left.document_page, right.document_page}, planned.turned, left.shift};
}

// The layers of the document, each shown as a printout of the document
// shows it; no other state is given for printing, which some viewers and
// printer drivers would not apply. The booklet's copies of the layers say
// nothing of their use, so that none applies a state of the document's.
void keep_layers(QPDF& output, const QPDFObjectHandle& layers)
{
    if (!layers.isInitialized()) {
        return;
    }
    QPDFObjectHandle kept = copied(output, layers);
    for (QPDFObjectHandle& layer : kept.getKey("/OCGs").getArrayAsVector()) {
        layer.removeKey("/Usage");
    }
    output.getRoot().replaceKey("/OCProperties", kept);
}

// The print queue and the viewer show the booklet under the document's
// title.
void keep_information(QPDF& output, QPDFObjectHandle information)
{
    if (information.isDictionary() && !information.getKeys().empty()) {
        output.getTrailer().replaceKey("/Info", output.makeIndirectObject(information.shallowCopy()));
    }
}

} // namespace

bool decode_content_stream(QPDFObjectHandle stream, Pipeline& decoded)
{
    QPDF& document = *stream.getOwningQPDF();
    const std::vector<QPDFExc> earlier = document.getWarnings();
    const bool whole = stream.pipeStreamData(&decoded, nullptr, 0, qpdf_dl_specialized, true);
    const std::vector<QPDFExc> warned = document.getWarnings();
    for (const QPDFExc& warning : earlier) {
        document.warn(warning);
    }
    rethrow_lack_of_memory(warned);
    return whole && warned.empty();
}

std::vector<std::vector<sheet_side>> sides_of_each_output(const booklet_plan& plan)
{
    std::vector<std::vector<sheet_side>> outputs;
    for (const std::vector<planned_side>& output : plan.outputs) {
        std::vector<sheet_side>& sides = outputs.emplace_back();
        for (const planned_side& side : output) {
            sides.push_back(as_halves(side));
        }
    }
    return outputs;
}

std::vector<printed_sheet> sheets_in_printing_order(const booklet_plan& plan)
{
    std::vector<printed_sheet> sheets;
    for (const planned_sheet& sheet : sheets_as_first_printed(plan)) {
        sheets.push_back({as_halves(sheet.outside), as_halves(sheet.inside)});
    }
    return sheets;
}

page_placement place_into_half(const visible_page& page, const rectangle& half, double shift, fold_side fold)
{
    const double width = page.box.urx - page.box.llx;
    const double height = page.box.ury - page.box.lly;
    const bool sideways = page.rotation == 90 || page.rotation == 270;
    const double shown_width = sideways ? height : width;
    const double shown_height = sideways ? width : height;
    const double half_width = half.urx - half.llx;
    const double half_height = half.ury - half.lly;
    const bool drawable = shown_width > 0 && shown_height > 0;
    const double fitted = drawable ? std::min(half_width / shown_width, half_height / shown_height) : 0;
    const double outer_margin = (half_width - fitted * shown_width) / 2 + shift;
    const double scale = drawable ? std::min(fitted, std::max(0.0, half_width - outer_margin) / shown_width) : 0;
    const double left =
        fold == fold_side::right ? half.llx + outer_margin : half.urx - outer_margin - scale * shown_width;

    // Outermost first: move into the half, scale, turn clockwise as a viewer
    // does, move the box's corner to the origin.
    QPDFMatrix placed;
    placed.translate(left, half.lly + (half_height - scale * shown_height) / 2);
    placed.scale(scale, scale);
    switch (page.rotation) {
    case 90:
        placed.concat({0, -1, 1, 0, 0, width});
        break;
    case 180:
        placed.concat({-1, 0, 0, -1, width, height});
        break;
    case 270:
        placed.concat({0, 1, -1, 0, height, 0});
        break;
    default:
        break;
    }
    placed.translate(-page.box.llx, -page.box.lly);
    return {placed, drawable ? scale / fitted : 1};
}

void placement_summary::add(double reduction)
{
    // Below this, a reduction is more than the rounding of the arithmetic.
    constexpr double reduced = 1 - 1e-9;
    if (reduction < reduced) {
        ++reduced_pages;
        smallest_reduction = std::min(smallest_reduction, reduction);
    }
}

placement_summary& placement_summary::operator+=(const placement_summary& more)
{
    reduced_pages += more.reduced_pages;
    smallest_reduction = std::min(smallest_reduction, more.smallest_reduction);
    return *this;
}

placed_sides place_sides(const document_to_impose& document, const std::vector<sheet_side>& sides,
                         const sheet_format& sheet, const progress_report& progress)
{
    const auto made = std::make_shared<QPDF>();
    QPDF& output = *made;
    output.emptyPDF();
    // What the library warns of while it copies the document's streams is
    // told in the program's words once the file is written.
    output.setSuppressWarnings(true);
    QPDFPageDocumentHelper output_pages(output);
    output_forms forms(output, document.pages);
    sheet_contents contents(output);
    placement_summary placement;
    std::size_t placed = 0;
    for (const sheet_side& printed : sides) {
        side_page page(output, forms, contents, sheet, printed.turned);
        for (const bool on_left : {true, false}) {
            const std::int32_t number = on_left ? printed.pages.left : printed.pages.right;
            if (number != 0) {
                placement.add(page.place(static_cast<std::size_t>(number - 1), on_left, printed.shift));
            }
        }
        output_pages.addPage(page.finished_page(), false);
        ++placed;
        if (progress) {
            progress(static_cast<double>(placed) / static_cast<double>(sides.size()));
        }
    }
    // Every sheet has the same size, given once for all: set before the
    // pages were added, the library would give each its own.
    output.getRoot().getKey("/Pages").replaceKey("/MediaBox", pdf_rectangle({0, 0, sheet.width, sheet.height}));
    keep_information(output, document.information);
    keep_layers(output, document.layers);
    return {placement, made, forms.take_stored_forms()};
}

void replace_damaged_content(const placed_sides& placed, const document_to_impose& document,
                             const std::vector<bool>& damaged_pages)
{
    for (const auto& [at, form] : placed.stored_forms) {
        if (damaged_pages[at]) {
            join_content(form, document.pages[at]);
        }
    }
}

void write_pdf(QPDF& made, Pipeline& target, const progress_report& progress)
{
    QPDFWriter writer(made);
    writer.setOutputPipeline(&target);
    writer.setDeterministicID(true);
    if (progress) {
        writer.registerProgressReporter(std::make_shared<QPDFWriter::FunctionProgressReporter>(
            [&progress](int percent) { progress(0.01 * percent); }));
    }
    writer.write();
}

} // namespace bogenlauf::imposer
