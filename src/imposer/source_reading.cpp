/*
 * Serves the PDF library's reads of one document from offset_, through a block that begins
 * wherever the last miss fell. Moving about changes offset_ alone; the next read or line search
 * finds out whether the block still holds that place and loads it anew if not. A long read empties
 * what the block still holds and takes the rest straight from the source.
 */
#include "imposer/source_reading.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace bogenlauf::imposer {

namespace {

// Parsing reads a few bytes here and there, mostly close to the last; a
// longer read, of a stream's data, goes past the block.
constexpr std::size_t block_size = std::size_t{16} * 1024;

// A size beyond the largest signed offset is cut to it, so that the cast cannot turn negative.
qpdf_offset_t size_as_offset(const document_source& source)
{
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<qpdf_offset_t>::max());
    return static_cast<qpdf_offset_t>(std::min(source.size(), largest));
}

} // namespace

// The source must not be null: its size is asked for here, once, and through the member, as the
// parameter has been moved from by then.
source_reading::source_reading(std::string name, std::shared_ptr<const document_source> source)
    : name_(std::move(name)), source_(std::move(source)), size_(size_as_offset(*source_)), block_(block_size)
{
}

// Returns the offset of the first line-end character and leaves the reading after the whole run of
// them: from 0 in "ab\r\n\r\ncd" it returns 2 and stands at 6. end_of_line outlives the loop's
// turns, so a run may go on into the next block.
qpdf_offset_t source_reading::findAndSkipNextEOL()
{
    const auto ends_line = [](char character) { return character == '\r' || character == '\n'; };
    std::optional<qpdf_offset_t> end_of_line;
    while (block_holds_offset()) {
        const char* const here = block_.data() + (offset_ - block_start_);
        const char* const end = block_.data() + block_length_;
        const char* const found = end_of_line ? std::find_if_not(here, end, ends_line) : std::find_if(here, end, ends_line);
        offset_ += found - here;
        if (found != end) {
            if (end_of_line) {
                return *end_of_line;
            }
            end_of_line = offset_;
        }
    }
    offset_ = size_;
    return end_of_line.value_or(size_);
}

void source_reading::seek(qpdf_offset_t offset, int whence)
{
    const qpdf_offset_t from = whence == SEEK_SET ? 0 : whence == SEEK_END ? size_ : offset_;
    // Both checks come before the sum, as signed overflow is undefined. A place past the end is
    // allowed; read gives 0 bytes there.
    if (offset < -from || (offset > 0 && from > std::numeric_limits<qpdf_offset_t>::max() - offset)) {
        throw std::runtime_error(name_ + ": seek out of the document");
    }
    offset_ = from + offset;
}

size_t source_reading::read(char* into, size_t length)
{
    last_offset = std::min(offset_, size_);
    std::size_t done = 0;
    while (done < length && offset_ < size_) {
        // With 10000 bytes left in the block, a read of 30000 takes those first, then asks the
        // source for the other 20000 directly.
        const std::size_t wanted = length - done;
        const std::size_t got = in_block() || wanted < block_size
                                    ? from_block(into + done, wanted)
                                    : source_->read_at(static_cast<std::uint64_t>(offset_), into + done, wanted);
        if (got == 0) {
            // A file cut short since it was opened ends here: the PDF
            // library looks for the end where the reading stands, and would
            // read on for ever.
            offset_ = size_;
            break;
        }
        done += got;
        offset_ += static_cast<qpdf_offset_t>(got);
    }
    return done;
}

void source_reading::unreadCh(char /*ch*/)
{
    // The character is not needed, as its byte can be read again; at the start there is nothing to
    // step back over.
    if (offset_ > 0) {
        --offset_;
    }
}

bool source_reading::in_block() const
{
    return offset_ >= block_start_ && offset_ < block_start_ + block_length_;
}

bool source_reading::block_holds_offset()
{
    if (!in_block() && offset_ < size_) {
        block_start_ = offset_;
        const auto wanted = static_cast<std::size_t>(std::min<qpdf_offset_t>(block_size, size_ - offset_));
        block_length_ = static_cast<qpdf_offset_t>(
            source_->read_at(static_cast<std::uint64_t>(offset_), block_.data(), wanted));
    }
    return in_block();
}

std::size_t source_reading::from_block(char* into, std::size_t length)
{
    if (!block_holds_offset()) {
        return 0;
    }
    const auto from = static_cast<std::size_t>(offset_ - block_start_);
    const std::size_t taken = std::min(length, static_cast<std::size_t>(block_length_) - from);
    std::copy_n(block_.data() + from, taken, into);
    return taken;
}

} // namespace bogenlauf::imposer
