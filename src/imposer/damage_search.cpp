#include "imposer/damage_search.hpp"

#include <atomic>
#include <cstdint>
#include <utility>

#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>

#if BOGENLAUF_HAS_THREADS
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

#include "imposer/content_streams.hpp"
#include "imposer/source_reading.hpp"

namespace bogenlauf::imposer {

namespace {

// What is known of a stream: nobody has taken it, a thread decodes it, it
// could not be read where another thread looked, or its verdict.
enum class verdict : std::uint8_t { open, taken, undecided, whole, damaged };

// Where another reading of the file finds a stream: only where its data
// were not replaced in this one, as drawing annotations into pages does.
struct stream_in_file {
    QPDFObjGen object;
    bool data_from_file = false;
};

// The streams of every round, one round after the other, and what is known
// of them. A thread takes a stream by marking it taken, and alone writes
// its verdict.
class shared_search {
public:
    explicit shared_search(const std::vector<std::vector<QPDFObjectHandle>>& rounds)
    {
        for (const std::vector<QPDFObjectHandle>& round : rounds) {
            for (QPDFObjectHandle stream : round) {
                streams_.push_back({stream.getObjGen(), !stream.isDataModified()});
            }
            round_ends_.push_back(streams_.size());
        }
        verdicts_ = std::make_unique<std::atomic<verdict>[]>(streams_.size());
        for (std::size_t at = 0; at < streams_.size(); ++at) {
            verdicts_[at].store(verdict::open, std::memory_order_relaxed);
        }
    }

    [[nodiscard]] std::size_t size() const { return streams_.size(); }
    [[nodiscard]] std::size_t round_begin(std::size_t round) const { return round == 0 ? 0 : round_ends_[round - 1]; }
    [[nodiscard]] std::size_t round_end(std::size_t round) const { return round_ends_[round]; }
    [[nodiscard]] const stream_in_file& stream(std::size_t at) const { return streams_[at]; }

    // Takes the stream unless another thread has.
    bool take(std::size_t at)
    {
        verdict open = verdict::open;
        return verdicts_[at].compare_exchange_strong(open, verdict::taken, std::memory_order_acquire);
    }

    // The next stream in order that no thread has taken, or size().
    std::size_t take_next()
    {
        for (std::size_t at = next_.fetch_add(1, std::memory_order_relaxed); at < size();
             at = next_.fetch_add(1, std::memory_order_relaxed)) {
            if (take(at)) {
                return at;
            }
        }
        return size();
    }

    // Makes every later take_next() find nothing left.
    void end() { next_.store(size(), std::memory_order_relaxed); }

    void decide(std::size_t at, verdict found)
    {
        verdicts_[at].store(found, std::memory_order_release);
#if BOGENLAUF_HAS_THREADS
        const std::lock_guard<std::mutex> locked(mutex_);
        decided_.notify_all();
#endif
    }

    // The verdict on a stream, once no other thread decodes it any more.
    verdict wait_for(std::size_t at)
    {
#if BOGENLAUF_HAS_THREADS
        std::unique_lock<std::mutex> locked(mutex_);
        decided_.wait(locked, [&] { return verdicts_[at].load(std::memory_order_acquire) != verdict::taken; });
#endif
        return verdicts_[at].load(std::memory_order_acquire);
    }

private:
    std::vector<stream_in_file> streams_;
    std::vector<std::size_t> round_ends_;
    std::unique_ptr<std::atomic<verdict>[]> verdicts_;
    std::atomic<std::size_t> next_{0};
#if BOGENLAUF_HAS_THREADS
    std::mutex mutex_;
    std::condition_variable decided_;
#endif
};

verdict decoded(const QPDFObjectHandle& stream)
{
    Pl_Discard discarded;
    return decode_content_stream(stream, discarded) ? verdict::whole : verdict::damaged;
}

#if BOGENLAUF_HAS_THREADS
// The work of another thread, on a reading of its own, through every round.
// Whatever fails here leaves its stream undecided, for the searching thread
// to decide again, where a failure is told as the document's.
void help_search(shared_search& search, const std::shared_ptr<const document_source>& source) noexcept
{
    std::size_t taken = search.size(); // a stream taken and not yet decided
    try {
        QPDF reading;
        reading.setSuppressWarnings(true);
        reading.processInputSource(std::make_shared<source_reading>("", source));
        for (std::size_t at = search.take_next(); at < search.size(); at = search.take_next()) {
            taken = at;
            const stream_in_file& wanted = search.stream(at);
            QPDFObjectHandle stream =
                wanted.data_from_file ? reading.getObjectByObjGen(wanted.object) : QPDFObjectHandle::newNull();
            search.decide(at, stream.isStream() ? decoded(stream) : verdict::undecided);
            taken = search.size();
            // Dropped once decoded, so that this reading holds one stream at a time.
            reading.replaceObject(wanted.object, QPDFObjectHandle::newNull());
        }
    } catch (...) {
        if (taken < search.size()) {
            search.decide(taken, verdict::undecided);
        }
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

    // Tells the threads to end the search, and waits for them.
    ~helpers()
    {
        search_.end();
        for (std::thread& thread : threads_) {
            thread.join();
        }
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
};
#endif

// The streams searched in one round, and the pages it decides.
struct search_round {
    std::vector<std::size_t> streams;
    std::vector<std::size_t> pages;
};

// A page is searched in the round of the first output that shows it, a
// stream in that of the first page that draws it; the last round takes the
// pages that no output shows, which are told of all the same.
std::vector<search_round> rounds_of(const page_streams& pages, const booklet_plan& plan)
{
    const std::size_t outputs = plan.outputs.size();
    std::vector<std::size_t> round_of_page(pages.of_page.size(), outputs);
    for (std::size_t output = outputs; output-- > 0;) {
        for (const planned_side& side : plan.outputs[output]) {
            for (const planned_page& page : side.pages) {
                if (page.document_page != 0) {
                    round_of_page[static_cast<std::size_t>(page.document_page - 1)] = output;
                }
            }
        }
    }
    std::vector<search_round> rounds(outputs + 1);
    for (std::size_t page = 0; page < round_of_page.size(); ++page) {
        rounds[round_of_page[page]].pages.push_back(page);
    }
    std::vector<bool> planned(pages.streams.size(), false);
    for (search_round& round : rounds) {
        for (const std::size_t page : round.pages) {
            for (const std::size_t stream : pages.of_page[page]) {
                if (!planned[stream]) {
                    planned[stream] = true;
                    round.streams.push_back(stream);
                }
            }
        }
    }
    return rounds;
}

// The streams of the rounds, one round after the other.
std::vector<std::vector<QPDFObjectHandle>> streams_of(const page_streams& pages,
                                                      const std::vector<search_round>& rounds)
{
    std::vector<std::vector<QPDFObjectHandle>> searched;
    for (const search_round& round : rounds) {
        std::vector<QPDFObjectHandle>& streams = searched.emplace_back();
        for (const std::size_t stream : round.streams) {
            streams.push_back(pages.streams[stream]);
        }
    }
    return searched;
}

} // namespace

struct damage_search::running {
    running(const page_streams& searched, const booklet_plan& plan,
            const std::shared_ptr<const document_source>& source)
        : pages(searched), rounds(rounds_of(searched, plan)), streams(streams_of(searched, rounds)),
          search(streams), helping(search, source), damaged(searched.undecodable)
    {
    }

    // Decides the streams of the next round and the pages it decides.
    void end_round()
    {
        const search_round& round = rounds[rounds_ended];
        const std::size_t begin = search.round_begin(rounds_ended);
        for (std::size_t at = 0; at < round.streams.size(); ++at) {
            verdict found = search.wait_for(begin + at);
            if (found == verdict::undecided) {
                found = decoded(streams[rounds_ended][at]);
            }
            whole[round.streams[at]] = found == verdict::whole;
        }
        for (const std::size_t page : round.pages) {
            for (const std::size_t stream : pages.of_page[page]) {
                damaged[page] = damaged[page] || !whole[stream];
            }
        }
        ++rounds_ended;
    }

    const page_streams& pages;
    std::vector<search_round> rounds;
    std::vector<std::vector<QPDFObjectHandle>> streams; // of each round
    shared_search search;
    helpers helping;
    std::vector<bool> whole = std::vector<bool>(pages.streams.size(), true);
    std::vector<bool> damaged; // for each page
    std::size_t rounds_ended = 0;
};

damage_search::damage_search(const page_streams& pages, const booklet_plan& plan,
                             const std::shared_ptr<const document_source>& source)
    : running_(std::make_unique<running>(pages, plan, source))
{
}

damage_search::~damage_search() = default;

const std::vector<bool>& damage_search::wait_for_round(std::size_t output)
{
    running& search = *running_;
    while (search.rounds_ended <= output && search.rounds_ended < search.rounds.size()) {
        // What no other thread has taken is decoded here first.
        const std::size_t begin = search.search.round_begin(search.rounds_ended);
        const std::size_t end = search.search.round_end(search.rounds_ended);
        for (std::size_t at = begin; at < end; ++at) {
            if (search.search.take(at)) {
                search.search.decide(at, decoded(search.streams[search.rounds_ended][at - begin]));
            }
        }
        search.end_round();
    }
    return search.damaged;
}

const std::vector<bool>& damage_search::wait_for_all_rounds()
{
    return wait_for_round(running_->rounds.size() - 1);
}

} // namespace bogenlauf::imposer
