// The document as the PDF library reads it: from its source, through a
// block of its own, so that the many short reads of parsing cost one read
// of the source for each block.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <qpdf/InputSource.hh>

#include "imposer/front_end_interfaces.hpp"

namespace bogenlauf::imposer {

// One reading of the document, for one thread at a time.
class source_reading final : public InputSource {
public:
    source_reading(std::string name, std::shared_ptr<const document_source> source);

    qpdf_offset_t findAndSkipNextEOL() override;
    [[nodiscard]] std::string const& getName() const override { return name_; }
    qpdf_offset_t tell() override { return offset_; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { offset_ = 0; }
    size_t read(char* into, size_t length) override;
    void unreadCh(char /*ch*/) override;

private:
    // Whether the block holds the byte at `offset_`, read from there where
    // it did not.
    bool block_holds_offset();
    // Copies what the block holds from `offset_` on, and says how much: 0
    // at the end.
    std::size_t from_block(char* into, std::size_t length);
    [[nodiscard]] bool in_block() const;

    std::string name_;
    std::shared_ptr<const document_source> source_;
    qpdf_offset_t size_;
    qpdf_offset_t offset_ = 0;
    std::vector<char> block_;
    qpdf_offset_t block_start_ = 0;
    qpdf_offset_t block_length_ = 0;
};

} // namespace bogenlauf::imposer
