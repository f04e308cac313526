#include "imposer/imposer.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "booklet/printing_order.hpp"

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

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

rectangle intersection(const rectangle& one, const rectangle& other)
{
    const double llx = std::max(one.llx, other.llx);
    const double lly = std::max(one.lly, other.lly);
    return {llx, lly, std::max(llx, std::min(one.urx, other.urx)), std::max(lly, std::min(one.ury, other.ury))};
}

visible_page visible_part(QPDFPageObjectHelper& page)
{
    const rectangle media = page.getMediaBox().getArrayAsRectangle();
    const rectangle crop = page.getCropBox().getArrayAsRectangle();
    return {intersection(crop, media), 90 * quarter_turns(page.getAttribute("/Rotate", false))};
}

// The page's one content stream; several are joined into one first, which
// means decoding them.
QPDFObjectHandle single_content_stream(QPDFPageObjectHelper& page)
{
    std::vector<QPDFObjectHandle> streams = page.getPageContents();
    if (streams.size() != 1) {
        page.coalesceContentStreams();
        streams = page.getPageContents();
    }
    return streams.size() == 1 ? streams.front() : QPDFObjectHandle::newStream(page.getObjectHandle().getOwningQPDF());
}

// The page as a form XObject that shows `box` of it. Its content stream is
// copied as it is stored, not decoded and encoded again, so that text,
// fonts and images stay exact and imposing is as fast as copying.
QPDFObjectHandle form_xobject(QPDFPageObjectHelper& page, const rectangle& box)
{
    QPDFObjectHandle form = single_content_stream(page).copyStream();
    QPDFObjectHandle dictionary = form.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dictionary.replaceKey("/BBox", QPDFObjectHandle::newFromRectangle(box));
    dictionary.replaceKey("/Resources", page.getAttribute("/Resources", false));
    return form;
}

// The turn of a side by 180 degrees about the sheet's centre.
QPDFMatrix turned_side(const sheet_format& sheet)
{
    return {-1, 0, 0, -1, sheet.width, sheet.height};
}

class side_page {
public:
    side_page(QPDF& output, const sheet_format& sheet, bool turned) : output_(output), sheet_(sheet), turned_(turned)
    {
        xobjects_ = QPDFObjectHandle::newDictionary();
    }

    // Draws the document page on the left or the right half, moved by
    // `shift` towards the fold; gives how much it had to be scaled down.
    double place(QPDFPageObjectHelper& document_page, bool on_left, double shift)
    {
        const double half_width = sheet_.width / 2;
        const double left = on_left ? 0 : half_width;
        const visible_page visible = visible_part(document_page);
        const page_placement placed = place_into_half(visible, {left, 0, left + half_width, sheet_.height}, shift,
                                                      on_left ? fold_side::right : fold_side::left);
        QPDFMatrix drawn = turned_ ? turned_side(sheet_) : QPDFMatrix();
        drawn.concat(placed.drawn);

        const std::string name = on_left ? "/Links" : "/Rechts";
        xobjects_.replaceKey(name, output_.copyForeignObject(form_xobject(document_page, visible.box)));
        content_ += "q " + drawn.unparse() + " cm " + name + " Do Q\n";
        return placed.reduction;
    }

    QPDFObjectHandle finished_page()
    {
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects_);
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle({0, 0, sheet_.width, sheet_.height}));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&output_, content_));
        return output_.makeIndirectObject(page);
    }

private:
    QPDF& output_;
    const sheet_format& sheet_;
    bool turned_;
    QPDFObjectHandle xobjects_;
    std::string content_;
};

// Within each signature the pages of the inner sheets move towards the fold
// in equal steps, the innermost by the whole creep: folded, the inner
// sheets stand out at the fore-edge by about that much.
double creep_shift(double creep, const folded_sheet& sheet)
{
    if (sheet.signature_sheets < 2) {
        return 0;
    }
    return creep * points_per_millimetre * sheet.in_signature / (sheet.signature_sheets - 1);
}

// A side of a folded sheet as printed: the document's pages on its halves,
// which change places in a booklet read from the right.
class side_printer {
public:
    side_printer(const std::vector<std::int32_t>& booklet_pages, const imposing_settings& settings)
        : booklet_pages_(booklet_pages), settings_(settings)
    {
    }

    [[nodiscard]] sheet_side operator()(side pages, const folded_sheet& sheet, bool turned) const
    {
        side shown{booklet_pages_[static_cast<std::size_t>(pages.left - 1)],
                   booklet_pages_[static_cast<std::size_t>(pages.right - 1)]};
        if (settings_.right_to_left) {
            std::swap(shown.left, shown.right);
        }
        return {shown, turned, creep_shift(settings_.creep, sheet)};
    }

private:
    const std::vector<std::int32_t>& booklet_pages_;
    const imposing_settings& settings_;
};

signatures signatures_of(const std::vector<std::int32_t>& booklet_pages, const imposing_settings& settings)
{
    return in_signatures(static_cast<std::int32_t>(booklet_pages.size()), settings.sheets_per_signature);
}

} // namespace

std::vector<std::vector<sheet_side>> sides_of_each_output(const std::vector<std::int32_t>& booklet_pages,
                                                          const imposing_settings& settings)
{
    const signatures booklet = signatures_of(booklet_pages, settings);
    const side_printer printed(booklet_pages, settings);
    const bool turn_second = settings.second_sides_turned;
    if (settings.duplex) {
        std::vector<sheet_side> sheets;
        for_each_sheet(booklet, duplex_order(settings.printed_side_up),
                       [&](std::int32_t /*row*/, const folded_sheet& sheet, bool /*last*/) {
                           sheets.push_back(printed(sheet.outside, sheet, false));
                           sheets.push_back(printed(sheet.inside, sheet, turn_second));
                       });
        return {sheets};
    }
    std::vector<sheet_side> first_pass;
    for_each_sheet(booklet, first_pass_order(settings.paper_turned),
                   [&](std::int32_t /*row*/, const folded_sheet& sheet, bool /*last*/) {
                       first_pass.push_back(printed(sheet.outside, sheet, false));
                   });
    std::vector<sheet_side> second_pass;
    for_each_sheet(booklet, second_pass_order(settings.printed_side_up),
                   [&](std::int32_t /*row*/, const folded_sheet& sheet, bool /*last*/) {
                       second_pass.push_back(printed(sheet.inside, sheet, turn_second));
                   });
    return {first_pass, second_pass};
}

std::vector<printed_sheet> sheets_in_printing_order(const std::vector<std::int32_t>& booklet_pages,
                                                    const imposing_settings& settings)
{
    const side_printer printed(booklet_pages, settings);
    std::vector<printed_sheet> sheets;
    for_each_sheet(signatures_of(booklet_pages, settings),
                   settings.duplex ? duplex_order(settings.printed_side_up) : first_pass_order(settings.paper_turned),
                   [&](std::int32_t /*row*/, const folded_sheet& sheet, bool /*last*/) {
                       sheets.push_back({printed(sheet.outside, sheet, false),
                                         printed(sheet.inside, sheet, settings.second_sides_turned)});
                   });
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

placement_summary write_sides(std::vector<QPDFPageObjectHelper>& document_pages,
                              const std::vector<sheet_side>& sides, const sheet_format& sheet, Pipeline& target,
                              const progress_report& progress)
{
    QPDF output;
    output.emptyPDF();
    QPDFPageDocumentHelper output_pages(output);
    placement_summary placement;
    std::size_t placed = 0;
    for (const sheet_side& printed : sides) {
        side_page page(output, sheet, printed.turned);
        for (const bool on_left : {true, false}) {
            const std::int32_t number = on_left ? printed.pages.left : printed.pages.right;
            if (number != 0) {
                placement.add(page.place(document_pages[static_cast<std::size_t>(number - 1)], on_left, printed.shift));
            }
        }
        output_pages.addPage(page.finished_page(), false);
        ++placed;
        if (progress) {
            progress(0.5 * static_cast<double>(placed) / static_cast<double>(sides.size()));
        }
    }
    write_pdf(output, target, progress ? progress_report([&progress](double written) { progress(0.5 + 0.5 * written); })
                                       : progress_report());
    return placement;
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
