// Imposes a document: each side of each sheet becomes one landscape page
// with two document pages side by side, in the printing order of the
// tables.
#pragma once

#include <cstdint>
#include <vector>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "booklet/booklet.hpp"
#include "imposer/imposing_settings.hpp"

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

// A page of the document as the imposer draws it, read and checked before
// anything is written.
struct document_page {
    visible_page visible;
    QPDFObjectHandle resources;
    std::vector<QPDFObjectHandle> content; // the streams that can be decoded, wholly or in part
    bool content_as_stored = false;        // one stream of its own, decodable: copied without decoding
};

// Decodes a content stream into the pipeline, up to its damage if it has
// any: whether it decoded wholly. What the PDF library warns of meanwhile
// is the page's damage, told as that, and not counted as the file's.
bool decode_content_stream(QPDFObjectHandle stream, Pipeline& decoded);

// What the booklet takes of the document.
struct document_to_impose {
    std::vector<document_page> pages;
    QPDFObjectHandle information; // the title, author and subject of the document information
};

// Writes the sides as the pages of a new PDF; page numbers past the
// document's end stay blank.
void write_sides(const document_to_impose& document, const std::vector<sheet_side>& sides, const sheet_format& sheet,
                 Pipeline& target);

} // namespace bogenlauf::imposer
