// The sides of one output file as the pages of a new PDF in memory: each
// page of the document a form, drawn into its cells of the sheet.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "imposer/booklet_plan.hpp"
#include "imposer/page_placement.hpp"
#include "imposer/progress_report.hpp"
#include "imposer/read_document.hpp"
#include "imposer/sheet_format.hpp"

namespace bogenlauf::imposer {

// The sides placed on the pages of a new PDF in memory, not yet written.
struct placed_sides {
    placement_summary placement;
    std::shared_ptr<QPDF> made;
    // The forms that copy their pages' one content stream as stored, by the
    // place of one of those pages among the document's.
    std::vector<std::pair<std::size_t, QPDFObjectHandle>> stored_forms;
};

// The turn of a side by 180 degrees about the sheet's centre.
QPDFMatrix turned_side(const sheet_format& sheet);

// A cell of the sheet's side in the sheet's own space, as the side is
// seen before any turn: columns from the left, rows from the top.
QPDFObjectHandle::Rectangle cell_of(const sheet_format& sheet, const folding_scheme& folding,
                                    const planned_page& page);

// The part of the page's cell on the sheet, in the sheet's own space as the
// side is seen, that the page may fill: the cell within the plan's margin.
QPDFObjectHandle::Rectangle cell_within_margin(const sheet_format& sheet, const booklet_plan& plan,
                                               const planned_page& page);

// Where the plan sets the pages at their own size, refuses the first page
// too large for its place, as settings that do not fit the document.
void refuse_pages_too_large(std::string_view document_name, const document_to_impose& document,
                            const booklet_plan& plan, const sheet_format& sheet);

// Places the planned sides as the pages of a new PDF; progress, where asked
// for, goes from 0 to 1 as they are placed.
placed_sides place_sides(const document_to_impose& document, const booklet_plan& plan,
                         const std::vector<planned_side>& sides, const sheet_format& sheet,
                         const progress_report& progress = {});

// Gives the pages found damaged, among those whose stream is copied as
// stored, what can be read of their content instead: damage is searched for
// while the pages are placed.
void replace_damaged_content(const placed_sides& placed, const document_to_impose& document,
                             const std::vector<bool>& damaged_pages);

} // namespace bogenlauf::imposer
