#include "imposer/content_streams.hpp"

#include <memory>
#include <utility>

#include <qpdf/Pl_Concatenate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "imposer/library_warnings.hpp"

namespace bogenlauf::imposer {

namespace {

// The page's content streams decoded one after the other, a newline between
// them, as the writer asks for them: never held in memory, however large.
// Whatever a stream yields before its damage is kept.
class joined_content final : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit joined_content(std::vector<QPDFObjectHandle> streams) : streams_(std::move(streams)) {}

    void provideStreamData(QPDFObjGen const& /*og*/, Pipeline* pipeline) override
    {
        // Each stream finishes the pipeline it is decoded into; the
        // writer's may be finished only once, after the last.
        Pl_Concatenate joined("joined content streams", pipeline);
        for (std::size_t at = 0; at < streams_.size(); ++at) {
            if (at > 0) {
                joined.writeCStr("\n");
            }
            static_cast<void>(decode_content_stream(streams_[at], joined));
        }
        joined.manualFinish();
    }

private:
    std::vector<QPDFObjectHandle> streams_;
};

// A stream's data as the document stores it, still encoded, as the writer
// asks for it.
class data_as_stored final : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit data_as_stored(const QPDFObjectHandle& stream) : stream_(stream) {}

    void provideStreamData(QPDFObjGen const& /*og*/, Pipeline* pipeline) override
    {
        stream_.pipeStreamData(pipeline, nullptr, 0, qpdf_dl_none, false);
    }

private:
    QPDFObjectHandle stream_;
};

} // namespace

bool decode_content_stream(QPDFObjectHandle stream, Pipeline& decoded)
{
    QPDF& document = *stream.getOwningQPDF();
    const std::vector<QPDFExc> earlier = document.getWarnings();
    const bool whole = stream.pipeStreamData(&decoded, nullptr, 0, qpdf_dl_specialized, true);
    const std::vector<QPDFExc> warned = document.getWarnings();
    for (const QPDFExc& warning : earlier) {
        document.warn(warning);
    }
    rethrow_lack_of_memory(warned);
    return whole && warned.empty();
}

void join_content(QPDFObjectHandle stream, const std::vector<QPDFObjectHandle>& streams)
{
    stream.replaceStreamData(std::make_shared<joined_content>(streams), QPDFObjectHandle::newNull(),
                             QPDFObjectHandle::newNull());
}

void take_data_as_stored(QPDFObjectHandle copy, const QPDFObjectHandle& original, const QPDFObjectHandle& filter,
                         const QPDFObjectHandle& decode_parameters)
{
    copy.replaceStreamData(std::make_shared<data_as_stored>(original), filter, decode_parameters);
}

} // namespace bogenlauf::imposer
