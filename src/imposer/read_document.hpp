// What the booklet takes of the document, as it was read and checked before
// anything is written: each page's visible area, resources and content,
// the document's title and its layers.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

namespace bogenlauf::imposer {

// What a viewer shows of a page: its crop box within its media box, turned
// clockwise by its rotation (0, 90, 180 or 270 degrees); or else the box
// asked for instead of the crop box.
struct visible_page {
    QPDFObjectHandle::Rectangle box; // placed into the cell
    int rotation = 0;
    // Drawn around the box and cut at the cell's edges: the bleed, where it
    // is asked for.
    std::optional<QPDFObjectHandle::Rectangle> bleed{};

    [[nodiscard]] const QPDFObjectHandle::Rectangle& drawn() const { return bleed ? *bleed : box; }
};

// A page of the document as the imposer draws it.
struct document_page {
    visible_page visible;
    QPDFObjectHandle resources;
    std::vector<QPDFObjectHandle> content; // the streams that can be decoded, wholly or in part
    bool content_as_stored = false;        // one stream, decodable: copied without decoding unless damaged
    // Pages that draw the same content with the same resources in the same
    // box share the form of this number.
    std::size_t form = 0;
};

struct document_to_impose {
    std::vector<document_page> pages;
    QPDFObjectHandle information; // the title, author and subject of the document information
    QPDFObjectHandle layers;      // the booklet's /OCProperties, where the document has layers
};

} // namespace bogenlauf::imposer
