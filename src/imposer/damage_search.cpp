#include "imposer/damage_search.hpp"

#include <atomic>
#include <cstdint>
#include <utility>

#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>

#if BOGENLAUF_HAS_THREADS
#include <algorithm>
#include <system_error>
#include <thread>
#endif

#include "imposer/imposer.hpp"
#include "imposer/source_reading.hpp"

namespace bogenlauf::imposer {

namespace {

enum class verdict : std::uint8_t { undecided, whole, damaged };

// Where another reading of the file finds a stream: only where its data
// were not replaced in this one, as drawing annotations into pages does.
struct stream_in_file {
    QPDFObjGen object;
    bool data_from_file = false;
};

// The streams and what is known of them. Each thread claims the next
// stream until none is left, and alone writes its verdict.
class shared_search {
public:
    explicit shared_search(const std::vector<QPDFObjectHandle>& streams) : verdicts_(streams.size())
    {
        streams_.reserve(streams.size());
        for (QPDFObjectHandle stream : streams) {
            streams_.push_back({stream.getObjGen(), !stream.isDataModified()});
        }
    }

    // The next stream no thread has claimed, or the count of streams.
    std::size_t claim() { return next_.fetch_add(1, std::memory_order_relaxed); }

    // Makes every later claim find nothing left.
    void end() { next_.store(streams_.size(), std::memory_order_relaxed); }

    [[nodiscard]] std::size_t size() const { return streams_.size(); }
    [[nodiscard]] const stream_in_file& stream(std::size_t at) const { return streams_[at]; }
    verdict& verdict_on(std::size_t at) { return verdicts_[at]; }

private:
    std::vector<stream_in_file> streams_;
    std::vector<verdict> verdicts_;
    std::atomic<std::size_t> next_{0};
};

verdict decoded(const QPDFObjectHandle& stream)
{
    Pl_Discard discarded;
    return decode_content_stream(stream, discarded) ? verdict::whole : verdict::damaged;
}

#if BOGENLAUF_HAS_THREADS
// The work of another thread, on a reading of its own. Whatever fails here
// leaves its stream undecided, for the searching thread to decide again,
// where a failure is told as the document's.
void help_search(shared_search& search, const std::shared_ptr<const document_source>& source) noexcept
{
    try {
        QPDF reading;
        reading.setSuppressWarnings(true);
        reading.processInputSource(std::make_shared<source_reading>("", source));
        for (std::size_t at = search.claim(); at < search.size(); at = search.claim()) {
            const stream_in_file& wanted = search.stream(at);
            if (!wanted.data_from_file) {
                continue;
            }
            QPDFObjectHandle stream = reading.getObjectByObjGen(wanted.object);
            if (stream.isStream()) {
                search.verdict_on(at) = decoded(stream);
            }
            // Dropped once decoded, so that this reading holds one stream at a time.
            reading.replaceObject(wanted.object, QPDFObjectHandle::newNull());
        }
    } catch (...) { // NOLINT(bugprone-empty-catch): what is undecided is decided again
    }
}

// Each helping thread reads the file's cross-reference table for itself, in
// memory of its own. Measured with bench/pdf_run's documents: three took
// more than a quarter off the time for 10,000 full pages, a fifth off the
// manual's and a seventh off 50,000 small ones, for a twentieth more
// memory; six took no more off, for 4 % more memory again.
constexpr unsigned most_helpers = 3;

// Threads that help with the search, until it ends.
class helpers {
public:
    helpers(shared_search& search, const std::shared_ptr<const document_source>& source) : search_(search)
    {
        const unsigned spare = std::max(std::thread::hardware_concurrency(), 1U) - 1;
        const auto wanted = std::min<std::size_t>({most_helpers, spare, search.size()});
        try {
            while (threads_.size() < wanted) {
                threads_.emplace_back(help_search, std::ref(search), source);
            }
        } catch (const std::system_error&) { // NOLINT(bugprone-empty-catch): fewer threads help
        }
    }

    helpers(const helpers&) = delete;
    helpers& operator=(const helpers&) = delete;
    helpers(helpers&&) = delete;
    helpers& operator=(helpers&&) = delete;

    // Also where this thread fails before it asks for the result.
    ~helpers() { end(); }

    // Tells the threads to end the search, and waits for them.
    void end()
    {
        search_.end();
        for (std::thread& thread : threads_) {
            thread.join();
        }
        threads_.clear();
    }

private:
    shared_search& search_;
    std::vector<std::thread> threads_;
};
#else
// Where the platform has no threads, this thread searches alone.
class helpers {
public:
    helpers(shared_search& /*search*/, const std::shared_ptr<const document_source>& /*source*/) {}
    void end() {}
};
#endif

} // namespace

struct damage_search::running {
    running(std::vector<QPDFObjectHandle> searched, const std::shared_ptr<const document_source>& source)
        : streams(std::move(searched)), search(streams), helping(search, source)
    {
    }

    std::vector<QPDFObjectHandle> streams;
    shared_search search;
    helpers helping;
};

damage_search::damage_search(std::vector<QPDFObjectHandle> streams,
                             const std::shared_ptr<const document_source>& source)
    : running_(std::make_unique<running>(std::move(streams), source))
{
}

damage_search::~damage_search() = default;

std::vector<bool> damage_search::decodes_wholly()
{
    shared_search& search = running_->search;
    const std::vector<QPDFObjectHandle>& streams = running_->streams;
    for (std::size_t at = search.claim(); at < search.size(); at = search.claim()) {
        search.verdict_on(at) = decoded(streams[at]);
    }
    running_->helping.end();
    std::vector<bool> whole(streams.size());
    for (std::size_t at = 0; at < streams.size(); ++at) {
        if (search.verdict_on(at) == verdict::undecided) {
            search.verdict_on(at) = decoded(streams[at]);
        }
        whole[at] = search.verdict_on(at) == verdict::whole;
    }
    return whole;
}

} // namespace bogenlauf::imposer
