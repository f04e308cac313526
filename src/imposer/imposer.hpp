// Imposes a document: each side of each sheet becomes one landscape page
// with two document pages side by side, in the printing order that the
// tables show too.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "booklet/booklet.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/progress_report.hpp"
#include "imposer/sheet_sides.hpp"

namespace bogenlauf::imposer {

// The sides of each output file in printing order, as the plan has them.
std::vector<std::vector<sheet_side>> sides_of_each_output(const booklet_plan& plan);

// Every sheet with both its sides, in the order the first file prints them.
std::vector<printed_sheet> sheets_in_printing_order(const booklet_plan& plan);

// What a viewer shows of a page: its crop box within its media box, turned
// clockwise by its rotation (0, 90, 180 or 270 degrees).
struct visible_page {
    QPDFObjectHandle::Rectangle box;
    int rotation = 0;
};

enum class fold_side { left, right };

// A page of the document as the imposer draws it, read and checked before
// anything is written.
struct document_page {
    visible_page visible;
    QPDFObjectHandle resources;
    std::vector<QPDFObjectHandle> content; // the streams that can be decoded, wholly or in part
    bool content_as_stored = false;        // one stream, decodable: copied without decoding unless damaged
    // Pages that draw the same content with the same resources in the same
    // box share the form of this number.
    std::size_t form = 0;
};

// Decodes a content stream into the pipeline, up to its damage if it has
// any: whether it decoded wholly. What the PDF library warns of meanwhile
// is the page's damage, told as that, and not counted as the file's.
bool decode_content_stream(QPDFObjectHandle stream, Pipeline& decoded);

// What the booklet takes of the document.
struct document_to_impose {
    std::vector<document_page> pages;
    QPDFObjectHandle information; // the title, author and subject of the document information
    QPDFObjectHandle layers;      // the booklet's /OCProperties, where the document has layers
};

struct page_placement {
    QPDFMatrix drawn;
    double reduction = 1; // its scale by the scale that fits it into the half, 1 when not scaled down
};

// Draws the visible page into `half`: fitted with its aspect ratio kept and
// centred, then moved by `shift` towards the fold. A page that would then
// cross the fold is scaled down, its outer edge where the move put it,
// until it just reaches the fold: nothing is cut.
page_placement place_into_half(const visible_page& page, const QPDFObjectHandle::Rectangle& half, double shift,
                               fold_side fold);

// The pages scaled down to stay within their halves.
struct placement_summary {
    std::int32_t reduced_pages = 0;
    double smallest_reduction = 1;

    void add(double reduction);
    placement_summary& operator+=(const placement_summary& more);
};

// The sides placed on the pages of a new PDF in memory, not yet written.
struct placed_sides {
    placement_summary placement;
    std::shared_ptr<QPDF> made;
    // The forms that copy their pages' one content stream as stored, by the
    // place of one of those pages among the document's.
    std::vector<std::pair<std::size_t, QPDFObjectHandle>> stored_forms;
};

// Places the sides as the pages of a new PDF; progress, where asked for,
// goes from 0 to 1 as they are placed.
placed_sides place_sides(const document_to_impose& document, const std::vector<sheet_side>& sides,
                         const sheet_format& sheet, const progress_report& progress = {});

// Gives the pages found damaged, among those whose stream is copied as
// stored, what can be read of their content instead: damage is searched for
// while the pages are placed.
void replace_damaged_content(const placed_sides& placed, const document_to_impose& document,
                             const std::vector<bool>& damaged_pages);

// Writes a PDF made in memory, the same bytes for the same pages; progress
// goes from 0 to 1 as it is written.
void write_pdf(QPDF& made, Pipeline& target, const progress_report& progress = {});

} // namespace bogenlauf::imposer
