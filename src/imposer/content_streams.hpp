// A page's content as the booklet's forms take it: decoded up to any
// damage, several streams joined into one, or a stream's data as stored.
#pragma once

#include <vector>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace bogenlauf::imposer {

// Decodes a content stream into the pipeline, up to its damage if it has
// any: whether it decoded wholly. What the PDF library warns of meanwhile
// is the page's damage, told as that, and not counted as the file's.
bool decode_content_stream(QPDFObjectHandle stream, Pipeline& decoded);

// Makes the stream's data the `streams` decoded and joined, as the writer
// asks for them.
void join_content(QPDFObjectHandle stream, const std::vector<QPDFObjectHandle>& streams);

// Makes `copy`'s data `original`'s as the document stores it, still
// encoded, with its filters.
void take_data_as_stored(QPDFObjectHandle copy, const QPDFObjectHandle& original, const QPDFObjectHandle& filter,
                         const QPDFObjectHandle& decode_parameters);

} // namespace bogenlauf::imposer
