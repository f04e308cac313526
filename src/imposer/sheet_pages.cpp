#include "imposer/sheet_pages.hpp"

#include <map>
#include <set>
#include <string>

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "imposer/content_streams.hpp"
#include "imposer/marks.hpp"
#include "imposer/front_end_interfaces.hpp"
#include "imposer/pdf_numbers.hpp"
#include "imposer/standard_fonts.hpp"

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
            join_content(form, page.content);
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
        take_data_as_stored(copy, stream, copied(output_, dictionary.getKey("/Filter")),
                            copied(output_, dictionary.getKey("/DecodeParms")));
        return copy;
    }

    // Forms of one size share one box, as all share the names of their
    // type: the library spends about a kilobyte on an array of four
    // numbers. The writer writes them out where each form has them.
    QPDFObjectHandle box_of(const document_page& page)
    {
        const rectangle& box = page.visible.drawn();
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

} // namespace

QPDFMatrix turned_side(const sheet_format& sheet)
{
    return {-1, 0, 0, -1, sheet.width, sheet.height};
}

namespace {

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

} // namespace

rectangle cell_of(const sheet_format& sheet, const folding_scheme& folding, const planned_page& page)
{
    const double width = sheet.width / folding.columns;
    const double height = sheet.height / folding.rows;
    const double left = page.column * width;
    const double bottom = (folding.rows - 1 - page.row) * height;
    return {left, bottom, left + width, bottom + height};
}

namespace {

// The part of a cell that pages may fill: `margin` points from the
// sheet's edges, the cells' edges within the sheet left as they are.
rectangle within_margin(const rectangle& cell, const folding_scheme& folding, const planned_page& page, double margin)
{
    const auto at_edge = [margin](bool edge) { return edge ? margin : 0.0; };
    return {cell.llx + at_edge(page.column == 0), cell.lly + at_edge(page.row == folding.rows - 1),
            cell.urx - at_edge(page.column == folding.columns - 1), cell.ury - at_edge(page.row == 0)};
}

// The names of the forms on a side: a sheet folded once has its halves.
std::string form_name(const folding_scheme& folding, const planned_page& page)
{
    if (folding.cells() == 2) {
        return page.column == 0 ? "/Links" : "/Rechts";
    }
    return "/Feld" + std::to_string(page.row * folding.columns + page.column + 1);
}

// The part of each cell the marks leave free, the same on every sheet:
// worked out once for either side of the sheet.
class free_areas {
public:
    free_areas(const booklet_plan& plan, const sheet_format& sheet) : plan_(plan), sheet_(sheet) {}

    const rectangle& of(const planned_side& side, const planned_page& page)
    {
        std::vector<rectangle>& areas = side.outside ? outside_ : inside_;
        if (areas.empty()) {
            for (const planned_page& cell : side.pages) {
                areas.push_back(page_area(plan_, side, sheet_, cell_of(sheet_, plan_.folding, cell)));
            }
        }
        const int cell = page.row * plan_.folding.columns + page.column;
        return areas[static_cast<std::size_t>(cell)];
    }

private:
    const booklet_plan& plan_;
    const sheet_format& sheet_;
    std::vector<rectangle> outside_;
    std::vector<rectangle> inside_;
};

// The operands of "re".
std::string rectangle_path(const rectangle& area)
{
    return decimal_number(area.llx, 5) + " " + decimal_number(area.lly, 5) + " " +
           decimal_number(area.urx - area.llx, 5) + " " + decimal_number(area.ury - area.lly, 5);
}

class side_page {
public:
    side_page(QPDF& output, output_forms& forms, sheet_contents& contents, const sheet_format& sheet,
              const booklet_plan& plan, const planned_side& side, free_areas& areas, side_marks& marks)
        : output_(output), forms_(forms), contents_(contents), sheet_(sheet), plan_(plan), side_(side),
          areas_(areas), marks_(marks), folding_(plan.folding), turned_(side.turned)
    {
        xobjects_ = QPDFObjectHandle::newDictionary();
    }

    // Draws the planned page into its cell; gives how much it had to be
    // scaled down.
    double place(const planned_page& planned)
    {
        const auto shown = static_cast<std::size_t>(planned.document_page - 1);
        rectangle placed_in;
        const page_placement placed = placed_clear_of_marks(forms_.page(shown).visible, planned, placed_in);
        const std::string name = form_name(folding_, planned);
        xobjects_.replaceKey(name, forms_.form_of(shown));
        if (placed.cut_at_cell) {
            // Cut in the side's space, before the page's own matrix.
            const std::string side_turn = turned_ ? pdf_matrix(turned_side(sheet_)) + " cm " : "";
            content_ += "q " + side_turn + rectangle_path(placed_in) + " re W n " + pdf_matrix(placed.drawn) + " cm " +
                        name + " Do Q\n";
        } else {
            QPDFMatrix drawn = turned_ ? turned_side(sheet_) : QPDFMatrix();
            drawn.concat(placed.drawn);
            content_ += "q " + pdf_matrix(drawn) + " cm " + name + " Do Q\n";
        }
        return placed.reduction;
    }

    // The marks of the side, over its pages, in `font` where they have
    // numbers.
    void draw_marks(const QPDFObjectHandle& font)
    {
        const std::string marks = marks_.of(side_, crop_marks_);
        if (marks.empty()) {
            return;
        }
        content_ += turned_ ? "q " + pdf_matrix(turned_side(sheet_)) + " cm\n" + marks + "Q\n" : marks;
        needs_font_ = marks_need_font(plan_, side_);
        font_ = font;
    }

    QPDFObjectHandle finished_page()
    {
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects_);
        if (needs_font_) {
            QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
            fonts.replaceKey(marks_font, font_);
            resources.replaceKey("/Font", fonts);
        }
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", contents_.stream_of(content_));
        return output_.makeIndirectObject(page);
    }

private:
    // The page fitted into its cell, or where it would cover a mark there,
    // into the part of the cell that the marks leave free; a page smaller
    // than its cell gets its crop marks.
    page_placement placed_clear_of_marks(const visible_page& page, const planned_page& planned, rectangle& placed_in)
    {
        const rectangle cell = cell_within_margin(sheet_, plan_, planned);
        const fold_side bound_at = planned.bound_at_left ? fold_side::left : fold_side::right;
        placed_in = cell;
        const page_placement in_cell =
            place_into_cell(page, cell, planned.quarter_turns, bound_at, planned.shift, plan_.scaling);
        if (!plan_.marks.any()) {
            return in_cell;
        }
        const rectangle free = areas_.of(side_, planned);
        rectangle area{std::max(free.llx, cell.llx), std::max(free.lly, cell.lly), std::min(free.urx, cell.urx),
                       std::min(free.ury, cell.ury)};
        const auto bound_edge = static_cast<seen_edge>(((planned.bound_at_left ? 0 : 2) + planned.quarter_turns) % 4);
        const bool cut = plan_.marks.cuts &&
                         cut_to_page(place_into_cell(page, cell, planned.quarter_turns, bound_at, 0, plan_.scaling)
                                         .drawn.transformRectangle(page.box),
                                     cell);
        if (cut) {
            area = cut_page_area(plan_, area, cell, bound_edge);
        }
        page_placement placed = in_cell;
        // A page cut at its cell's edges is cut at the marks' instead.
        if (in_cell.cut_at_cell || !within(in_cell.drawn.transformRectangle(page.box), area)) {
            placed = place_into_cell(page, area, planned.quarter_turns, bound_at, planned.shift, plan_.scaling);
            placed_in = area;
            if (!placed.cut_at_cell) {
                placed.reduction *= reduction_within(page, area, cell, planned.quarter_turns);
            }
        }
        if (cut) {
            crop_marks_ += crop_marks(plan_, placed.drawn.transformRectangle(page.box), bound_edge);
        }
        return placed;
    }

    static bool within(const rectangle& inner, const rectangle& outer)
    {
        constexpr double rounding = 1e-6;
        return inner.llx >= outer.llx - rounding && inner.lly >= outer.lly - rounding &&
               inner.urx <= outer.urx + rounding && inner.ury <= outer.ury + rounding;
    }

    QPDF& output_;
    output_forms& forms_;
    sheet_contents& contents_;
    const sheet_format& sheet_;
    const booklet_plan& plan_;
    const planned_side& side_;
    free_areas& areas_;
    side_marks& marks_;
    const folding_scheme& folding_;
    bool turned_;
    QPDFObjectHandle xobjects_;
    std::string content_;
    std::string crop_marks_;
    bool needs_font_ = false;
    QPDFObjectHandle font_;
};

// The font of the marks' numbers, made once for an output.
QPDFObjectHandle marks_font_of(QPDF& output)
{
    return output.makeIndirectObject(standard_font("/Helvetica", font_encoding::font_own));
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

// What is said of a page too large for its place at its own size: both
// sizes as the page stands.
user_text too_large(std::string_view document_name, std::int32_t number, const visible_page& page,
                    const rectangle& area, int quarter_turns)
{
    const bool sideways = page.rotation == 90 || page.rotation == 270;
    const double width = page.box.urx - page.box.llx;
    const double height = page.box.ury - page.box.lly;
    const bool area_sideways = quarter_turns % 2 == 1;
    const double area_width = area.urx - area.llx;
    const double area_height = area.ury - area.lly;
    const auto size = [](double across, double up) {
        return millimetres(across / points_per_millimetre) + " x " + millimetres(up / points_per_millimetre) + " mm";
    };
    return user_text::name(document_name) + ": Seite " + std::to_string(number) + " ist in Originalgröße (" +
           (sideways ? size(height, width) : size(width, height)) + ") größer als ihr Platz auf dem Bogen (" +
           (area_sideways ? size(area_height, area_width) : size(area_width, area_height)) +
           "); ohne --skalierung=original wird sie eingepasst";
}

} // namespace

rectangle cell_within_margin(const sheet_format& sheet, const booklet_plan& plan, const planned_page& page)
{
    return within_margin(cell_of(sheet, plan.folding, page), plan.folding, page, plan.margin);
}

void refuse_pages_too_large(std::string_view document_name, const document_to_impose& document,
                            const booklet_plan& plan, const sheet_format& sheet)
{
    if (plan.scaling != page_scaling::original) {
        return;
    }
    const planned_page* first_too_large = nullptr;
    for (const std::vector<planned_side>& output : plan.outputs) {
        for (const planned_side& side : output) {
            for (const planned_page& planned : side.pages) {
                const bool earlier =
                    first_too_large == nullptr || planned.document_page < first_too_large->document_page;
                if (planned.document_page != 0 && earlier &&
                    !fits_at_own_size(document.pages[static_cast<std::size_t>(planned.document_page - 1)].visible,
                                      cell_within_margin(sheet, plan, planned), planned.quarter_turns)) {
                    first_too_large = &planned;
                }
            }
        }
    }
    if (first_too_large != nullptr) {
        const planned_page& planned = *first_too_large;
        throw imposing_failure{too_large(document_name, planned.document_page,
                                         document.pages[static_cast<std::size_t>(planned.document_page - 1)].visible,
                                         cell_within_margin(sheet, plan, planned), planned.quarter_turns),
                               true};
    }
}

placed_sides place_sides(const document_to_impose& document, const booklet_plan& plan,
                         const std::vector<planned_side>& sides, const sheet_format& sheet,
                         const progress_report& progress)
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
    const QPDFObjectHandle font = plan.marks.collation ? marks_font_of(output) : QPDFObjectHandle();
    free_areas areas(plan, sheet);
    side_marks marks(plan, sheet);
    for (const planned_side& printed : sides) {
        side_page page(output, forms, contents, sheet, plan, printed, areas, marks);
        for (const planned_page& planned : printed.pages) {
            if (planned.document_page != 0) {
                placement.add(page.place(planned));
            }
        }
        page.draw_marks(font);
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
            join_content(form, document.pages[at].content);
        }
    }
}

} // namespace bogenlauf::imposer
