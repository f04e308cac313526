/*
 * Writes a finished PDF through the library's writer and gathers its many small writes into blocks
 * for the sink. The order of the bytes is kept, and whoever uses sink_pipeline calls
 * hand_on_block() after the last write.
 */
#include "imposer/pdf_writing.hpp"

#include <memory>

#include <qpdf/QPDFWriter.hh>

namespace bogenlauf::imposer {

namespace {

constexpr std::size_t block_size = std::size_t{64} * 1024;

} // namespace

void write_pdf(QPDF& made, Pipeline& target, const progress_report& progress)
{
    QPDFWriter writer(made);
    writer.setOutputPipeline(&target);
    // The file's ID is computed from its content, not from time and name, so equal pages give
    // equal bytes.
    writer.setDeterministicID(true);
    if (progress) {
        writer.registerProgressReporter(std::make_shared<QPDFWriter::FunctionProgressReporter>(
            [&progress](int percent) { progress(0.01 * percent); }));
    }
    writer.write();
}

sink_pipeline::sink_pipeline(output_sink& sink) : Pipeline("output sink", nullptr), sink_(sink)
{
    block_.reserve(block_size);
}

void sink_pipeline::write(unsigned char const* data, size_t length)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): bytes as the sink takes them.
    const std::string_view bytes(reinterpret_cast<const char*>(data), length);
    // What is waiting goes first, so a large piece written directly below cannot overtake it, and
    // the block stays within the space reserved for it.
    if (block_.size() + bytes.size() > block_size) {
        hand_on_block();
    }
    if (bytes.size() >= block_size) {
        sink_.write(bytes);
    } else {
        block_.append(bytes);
    }
}

void sink_pipeline::hand_on_block()
{
    if (!block_.empty()) {
        sink_.write(block_);
        block_.clear();
    }
}

} // namespace bogenlauf::imposer
