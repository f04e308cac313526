// What a front end and the imposer hand each other: the document as a
// source the imposer reads where the PDF library asks, the sink the files
// go to, and the failure either side throws, which the imposer hands back
// as its result. The command line implements them on files, the browser
// page on the chosen file and its worker; the imposer's own files include
// this and nothing of a front end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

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

} // namespace bogenlauf::imposer
