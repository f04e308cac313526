#include "bogenlauf-pdf/make_booklet.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <variant>
#include <vector>

#include "bogenlauf-pdf/failure.hpp"
#include "bogenlauf-pdf/output_files.hpp"
#include "imposer/booklet_maker.hpp"

namespace bogenlauf::pdf {

namespace {

[[noreturn]] void fail_reading(const std::string& path, int error)
{
    fail_on_file(path, "kann nicht gelesen werden: " + file_error_reason(error));
}

// The whole document in memory: the PDF library reads it from there far
// faster than through one seek per object.
std::string read_document_file(const std::string& path, struct stat& status)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        fail_reading(path, errno);
    }
    std::string bytes;
    int error = 0;
    if (fstat(descriptor, &status) != 0) {
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        close(descriptor);
        fail_on_file(path, "ist ein Ordner, keine PDF-Datei");
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t read_now = read(descriptor, bytes.data() + got, bytes.size() - got);
            if (read_now < 0 && errno == EINTR) {
                continue;
            }
            if (read_now <= 0) {
                error = read_now < 0 ? errno : 0;
                break;
            }
            got += static_cast<std::size_t>(read_now);
        }
        bytes.resize(got);
    }
    close(descriptor);
    if (error != 0) {
        fail_reading(path, error);
    }
    return bytes;
}

// An output may replace an older file, but never the document itself nor a
// folder.
void check_output_name(const std::string& name, const struct stat& document)
{
    struct stat status {};
    if (stat(name.c_str(), &status) != 0) {
        return;
    }
    if (status.st_dev == document.st_dev && status.st_ino == document.st_ino) {
        fail_on_file(name, "ist das Dokument selbst; bitte mit -o einen anderen Namen wählen");
    }
    if (S_ISDIR(status.st_mode)) {
        fail_on_file(name, "ist ein Ordner");
    }
}

// The program ends right after: taking the document apart would only cost
// time. Kept reachable, it is no leak to memory checkers.
void keep_to_the_end(const std::shared_ptr<const void>& document)
{
    static const auto* const kept = new std::shared_ptr<const void>(document);
    static_cast<void>(kept);
}

} // namespace

void make_booklet(const std::string& document, const imposer::imposing_settings& settings)
{
    struct stat document_status {};
    const std::string bytes = read_document_file(document, document_status);
    for (const std::string& name : imposer::output_names(settings)) {
        check_output_name(name, document_status);
    }

    pending_outputs outputs;
    const imposer::imposing_result result = imposer::make_booklet(document, bytes, settings, outputs);
    if (const auto* failed = std::get_if<imposer::imposing_failure>(&result)) {
        throw failure{failed->message, status_failed};
    }
    const auto& booklet = std::get<imposer::imposed_booklet>(result);
    outputs.put_in_place();
    for (const imposer::user_text& warning : booklet.warnings) {
        static_cast<void>(
            std::fprintf(stderr, "%s: %s\n", program_name, warning.spelled(terminal_spelling()).c_str()));
    }
    write_to_standard_output(booklet.printing_steps);
    keep_to_the_end(booklet.document);
}

} // namespace bogenlauf::pdf
