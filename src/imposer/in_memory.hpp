// The document and the files in memory, for the fuzz target, the tests and
// front ends that hold them whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imposer/front_end_interfaces.hpp"

namespace bogenlauf::imposer {

// A document whose bytes are in memory, and stay there while it is read.
class document_in_memory final : public document_source {
public:
    explicit document_in_memory(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] std::uint64_t size() const override { return bytes_.size(); }
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t length) const override;

private:
    std::string_view bytes_;
};

struct imposed_file {
    std::string name;
    std::string bytes;
};

// The files kept in memory.
class memory_sink final : public output_sink {
public:
    void begin_file(const std::string& name) override;
    void write(std::string_view bytes) override;
    void end_file() override {}

    [[nodiscard]] const std::vector<imposed_file>& files() const { return files_; }

private:
    std::vector<imposed_file> files_;
};

} // namespace bogenlauf::imposer
