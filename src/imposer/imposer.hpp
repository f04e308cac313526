// Imposes a document: each side of each sheet becomes one landscape page
// with two document pages side by side, in the printing order of the
// tables.
#pragma once

#include <cstdint>
#include <vector>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "booklet/booklet.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/progress_report.hpp"

namespace bogenlauf::imposer {

struct sheet_side {
    side pages;
    bool turned; // by 180 degrees as a whole
};

// The sides of each output file in printing order: the two passes, or the
// one duplex file.
std::vector<std::vector<sheet_side>> sides_of_each_output(std::int32_t booklet_size, const imposing_settings& settings);

// What a viewer shows of a page: its crop box within its media box, turned
// clockwise by its rotation (0, 90, 180 or 270 degrees).
struct visible_page {
    QPDFObjectHandle::Rectangle box;
    int rotation = 0;
};

// The transformation that draws the visible page, fitted into `half` with its
// aspect ratio kept and centred.
QPDFMatrix fit_into_half(const visible_page& page, const QPDFObjectHandle::Rectangle& half);

// Writes the sides as the pages of a new PDF; page numbers past the
// document's end stay blank. Progress, where asked for, counts placing the
// sides as the first half of the work and writing them as the second.
void write_sides(std::vector<QPDFPageObjectHelper>& document_pages, const std::vector<sheet_side>& sides,
                 const sheet_format& sheet, Pipeline& target, const progress_report& progress = {});

} // namespace bogenlauf::imposer
