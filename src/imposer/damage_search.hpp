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
// it, each on a reading of its own of the same source: one reading of the
// PDF library serves one thread at a time. They take the streams whose data
// are still the file's; this thread takes any stream once it asks for the
// result, and decides those that another thread could not.
class damage_search {
public:
    // Starts the search in `streams`, all of one document read from `source`.
    damage_search(std::vector<QPDFObjectHandle> streams, const std::shared_ptr<const document_source>& source);
    damage_search(const damage_search&) = delete;
    damage_search& operator=(const damage_search&) = delete;
    damage_search(damage_search&&) = delete;
    damage_search& operator=(damage_search&&) = delete;
    ~damage_search();

    // For each stream, whether it decodes wholly; ends the search, decoding
    // on this thread what is left.
    std::vector<bool> decodes_wholly();

private:
    struct running;
    std::unique_ptr<running> running_;
};

} // namespace bogenlauf::imposer
