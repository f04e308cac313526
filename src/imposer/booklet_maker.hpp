// The imposer as a library on memory: a document, as its front end reads
// it, and the settings in; the booklet's files, the printing steps,
// warnings and failures out as values. Files, temporary names and exit
// statuses belong to the front ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "imposer/imposing_settings.hpp"
#include "imposer/progress_report.hpp"
#include "imposer/sheet_sides.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The name that the command line puts before every line of a failure or a
// warning.
inline constexpr const char* program_name = "bogenlauf-pdf";

// A failure: one German line that names the file and says why.
struct imposing_failure {
    user_text message;
    bool wrong_settings = false; // the settings do not fit the document, as a page list past its end
    // The document opens only with a password, as `message` says: each front
    // end adds how its users take the password off the document named here.
    std::string encrypted_document{};
};

// Where the imposed files go, one after the other, under the names of
// output_names(): the command line writes them to temporary files, the
// browser page hands them to its worker block by block. A sink that cannot
// take the bytes throws an imposing_failure, which the imposer hands on as
// its result.
class output_sink {
public:
    output_sink() = default;
    output_sink(const output_sink&) = delete;
    output_sink& operator=(const output_sink&) = delete;
    output_sink(output_sink&&) = delete;
    output_sink& operator=(output_sink&&) = delete;
    virtual ~output_sink() = default;

    virtual void begin_file(const std::string& name) = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual void end_file() = 0;
};

// Where the imposer reads the document, as the PDF library asks for its
// parts: the command line reads them from the file, the browser page from
// the file the user chose. Threads may read at the same time. A
// source that cannot give the bytes throws an imposing_failure, which the
// imposer hands on as its result.
class document_source {
public:
    document_source() = default;
    document_source(const document_source&) = delete;
    document_source& operator=(const document_source&) = delete;
    document_source(document_source&&) = delete;
    document_source& operator=(document_source&&) = delete;
    virtual ~document_source() = default;

    [[nodiscard]] virtual std::uint64_t size() const = 0;
    // Copies up to `length` bytes from `offset` on into `into` and says how
    // many: fewer only at the end of the document.
    virtual std::size_t read_at(std::uint64_t offset, char* into, std::size_t length) const = 0;
};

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

struct imposed_booklet {
    user_text printing_steps;          // the summary and the steps, for the user
    std::vector<user_text> warnings;   // lines about the document, each naming it
    std::vector<printed_sheet> sheets; // each with both its sides, in the order the first file prints them
    // The document as read and the last file as made. Taking them apart
    // takes a while; a program that ends right after may keep them to the
    // end instead.
    std::shared_ptr<const void> read_and_made;
};

using imposing_result = std::variant<imposed_booklet, imposing_failure>;

// Imposes the document and writes every output file into the sink, in
// printing order. On a failure the sink may hold part of the files, which
// the front end discards. The document as read, in the booklet's
// `read_and_made`, holds on to its source.
imposing_result make_booklet(std::string_view document_name, std::shared_ptr<const document_source> document,
                             const imposing_settings& settings, output_sink& outputs,
                             const progress_report& progress = {});

// Writes the test print of the settings' printer options into the sink, and
// gives the steps to print and read it; needs no document.
imposing_result make_test_print(const imposing_settings& settings, output_sink& outputs);

} // namespace bogenlauf::imposer
