// Decodes a document's content streams once, to find the pages whose
// content is damaged, on other threads where the machine has them, while
// this thread goes on with the booklet.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "imposer/booklet_plan.hpp"
#include "imposer/front_end_interfaces.hpp"

namespace bogenlauf::imposer {

// The pages' content as the search takes it: each stream once, however
// many pages draw it.
struct page_streams {
    std::vector<QPDFObjectHandle> streams;
    std::vector<std::vector<std::size_t>> of_page; // for each page, its streams among `streams`
    std::vector<bool> undecodable;                 // for each page, whether a stream's filters are unknown
};

// Decoding is most of the work of reading a document, so other threads do
// it, each on a reading of its own of the same source, made once for the
// whole search: one reading of the PDF library serves one thread at a time.
// The search goes in rounds, one for the pages of each output file in the
// order the files are written, so that each file waits only for its own,
// and a last one for the pages no file shows, which are told of all the
// same. The other threads take the streams whose data are still the file's,
// one round after the other; this thread takes any stream of a round it
// waits for that no other thread has taken, and decides those that another
// thread could not.
class damage_search {
public:
    // Starts the search in the pages' streams, in the rounds of the plan's
    // outputs; the document is read from `source`.
    damage_search(const page_streams& pages, const booklet_plan& plan,
                  const std::shared_ptr<const document_source>& source);
    damage_search(const damage_search&) = delete;
    damage_search& operator=(const damage_search&) = delete;
    damage_search(damage_search&&) = delete;
    damage_search& operator=(damage_search&&) = delete;
    // Ends the search; the other threads end with the stream they decode.
    ~damage_search();

    // For each page, whether its content is damaged, as far as known: for
    // every page the outputs up to `output` show, once their rounds have
    // ended, which this waits for.
    const std::vector<bool>& wait_for_round(std::size_t output);

    // For each page, whether its content is damaged, once every round has
    // ended.
    const std::vector<bool>& wait_for_all_rounds();

private:
    struct running;
    std::unique_ptr<running> running_;
};

} // namespace bogenlauf::imposer
