// The booklet's files as PDF files, written with the library's writer into
// the front end's sink, the same bytes for the same pages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>

#include "imposer/front_end_interfaces.hpp"
#include "imposer/progress_report.hpp"

namespace bogenlauf::imposer {

// Writes a PDF made in memory; progress goes from 0 to 1 as it is written.
void write_pdf(QPDF& made, Pipeline& target, const progress_report& progress = {});

// Hands what the PDF writer writes on to the sink, in blocks: the writer
// writes a word at a time. The last block goes once the file is written.
class sink_pipeline final : public Pipeline {
public:
    explicit sink_pipeline(output_sink& sink);

    void write(unsigned char const* data, size_t length) override;
    // The writer finishes its pipelines also while a failure unwinds it,
    // where nothing may be thrown, so the last block goes only when asked.
    void finish() override {}
    void hand_on_block();

private:
    output_sink& sink_;
    std::string block_;
};

// Writes each output through `write(output, pipeline)`, one after the other.
template <typename WriteOutput>
void write_outputs(const std::vector<std::string>& names, output_sink& outputs, WriteOutput write)
{
    for (std::size_t output = 0; output < names.size(); ++output) {
        outputs.begin_file(names[output]);
        sink_pipeline pipeline(outputs);
        write(output, pipeline);
        pipeline.hand_on_block();
        outputs.end_file();
    }
}

} // namespace bogenlauf::imposer
