/*
 * Reads a document from memory and gathers the written files there.
 */
#include "imposer/in_memory.hpp"

namespace bogenlauf::imposer {

std::size_t document_in_memory::read_at(std::uint64_t offset, char* into, std::size_t length) const
{
    // copy throws for an offset past the end.
    if (offset >= bytes_.size()) {
        return 0;
    }
    return bytes_.copy(into, length, static_cast<std::size_t>(offset));
}

void memory_sink::begin_file(const std::string& name)
{
    files_.push_back({name, {}});
}

void memory_sink::write(std::string_view bytes)
{
    // begin_file must have come first.
    files_.back().bytes.append(bytes);
}

} // namespace bogenlauf::imposer
