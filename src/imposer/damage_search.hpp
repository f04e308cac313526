// Decodes a document's content streams once, to find those that are
// damaged, on other threads where the machine has them, while this thread
// goes on with the booklet.
#pragma once

#include <memory>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "imposer/front_end_interfaces.hpp"

namespace bogenlauf::imposer {

// Decoding is most of the work of reading a document, so other threads do
// it, each on a reading of its own of the same source, made once for the
// whole search: one reading of the PDF library serves one thread at a time.
// The streams come in rounds, the first first, so that the first output
// file waits only for the streams it shows. The threads take the streams
// whose data are still the file's; this thread takes any stream of a round
// it waits for that no other thread has taken, and decides those that
// another thread could not.
class damage_search {
public:
    // Starts the search in `rounds` of streams, all of one document read
    // from `source`.
    damage_search(const std::vector<std::vector<QPDFObjectHandle>>& rounds,
                  const std::shared_ptr<const document_source>& source);
    damage_search(const damage_search&) = delete;
    damage_search& operator=(const damage_search&) = delete;
    damage_search(damage_search&&) = delete;
    damage_search& operator=(damage_search&&) = delete;
    // Ends the search; the other threads end with the stream they decode.
    ~damage_search();

    // For each stream of the round, whether it decodes wholly, once every
    // stream of the round is decided.
    std::vector<bool> wait_for_round(std::size_t round);

private:
    struct running;
    std::unique_ptr<running> running_;
};

} // namespace bogenlauf::imposer
