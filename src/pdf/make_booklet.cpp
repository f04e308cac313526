/*
 * Makes the booklet files from one PDF in a fixed order: checks on the document and the output
 * names, then reading, then writing, then the printing steps. make_booklet() runs this order, and
 * its helpers end the run with a failure when something does not fit. The stat result of the
 * document goes from the first check to the check of each output name, which compares the two
 * files. Outputs stay pending until the last one is complete.
 */
#include "pdf/make_booklet.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <string_view>

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "driver/command_line.hpp"
#include "driver/run_sequence.hpp"
#include "pdf/failure.hpp"
#include "pdf/imposer.hpp"
#include "pdf/output_files.hpp"
#include "pdf/plain_text.hpp"
#include "pdf/printing_steps.hpp"

namespace bogenlauf::pdf {

namespace {

// PDF readers look for the header within the first kilobyte.
constexpr std::size_t header_search_length = 1024;

// Refuses what is no PDF before the PDF library tries to mend it into one.
struct stat check_document_file(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        fail_on_file(path, "kann nicht gelesen werden: " + file_error_reason(errno));
    }
    // A folder can be opened for reading, so without this test it would get the vaguer message of
    // a failed read.
    if (S_ISDIR(status.st_mode)) {
        fail_on_file(path, "ist ein Ordner, keine PDF-Datei");
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        fail_on_file(path, "kann nicht gelesen werden: " + file_error_reason(errno));
    }
    std::array<char, header_search_length> start{};
    const ssize_t got = read(descriptor, start.data(), start.size());
    // close() may change errno, so the reason for a failed read is kept first.
    const int error = errno;
    close(descriptor);
    if (got < 0) {
        fail_on_file(path, "kann nicht gelesen werden: " + file_error_reason(error));
    }
    if (got == 0) {
        fail_on_file(path, "die Datei ist leer");
    }
    if (std::string_view(start.data(), static_cast<std::size_t>(got)).find("%PDF-") == std::string_view::npos) {
        fail_on_file(path, "ist keine PDF-Datei");
    }
    return status;
}

void read_document(QPDF& document, const std::string& path)
{
    // Set before processFile(), which can already warn while it parses; the library still collects
    // the warnings, so anyWarnings() can tell of them at the end.
    document.setSuppressWarnings(true);
    try {
        document.processFile(path.c_str());
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password) {
            fail_on_file(path, "ist verschluesselt und braucht ein Kennwort; zuerst entschluesseln, etwa mit "
                               "qpdf --decrypt --password=KENNWORT " +
                                   plain_ascii(path) + " entschluesselt.pdf");
        }
        fail_on_file(path, "ist beschaedigt und nicht lesbar");
    } catch (const std::exception&) {
        fail_on_file(path, "ist beschaedigt und nicht lesbar");
    }
}

std::vector<std::string> output_names(const imposing_settings& settings)
{
    if (settings.duplex) {
        return {settings.output_prefix + ".pdf"};
    }
    // The order counts: make_booklet() pairs names and outputs by index. The prefix "heft" gives
    // heft-1.pdf and heft-2.pdf.
    return {settings.output_prefix + "-1.pdf", settings.output_prefix + "-2.pdf"};
}

// An output may replace an older file, but never the document itself nor a
// folder.
void check_output_name(const std::string& name, const struct stat& document)
{
    struct stat status {};
    if (stat(name.c_str(), &status) != 0) {
        return;
    }
    // Device and inode together identify a file, so the document is also recognised through
    // another path, a symbolic link or a hard link.
    if (status.st_dev == document.st_dev && status.st_ino == document.st_ino) {
        fail_on_file(name, "ist das Dokument selbst; bitte mit -o einen anderen Namen waehlen");
    }
    if (S_ISDIR(status.st_mode)) {
        fail_on_file(name, "ist ein Ordner");
    }
}

std::int32_t booklet_size_for(std::size_t page_count)
{
    // Compared before the cast, which could turn a huge count into a wrong one. 10 pages give a
    // booklet of 12, which is three sheets.
    if (page_count > static_cast<std::size_t>(largest_page_count)) {
        throw failure{"das Dokument hat zu viele Seiten", status_failed};
    }
    return round_up_to_multiple(static_cast<std::int32_t>(page_count), 4);
}

} // namespace

void make_booklet(const imposing_settings& settings)
{
    const struct stat document_status = check_document_file(settings.document);
    const std::vector<std::string> names = output_names(settings);
    for (const std::string& name : names) {
        check_output_name(name, document_status);
    }

    QPDF document;
    read_document(document, settings.document);
    std::vector<QPDFPageObjectHelper> pages;
    try {
        pages = QPDFPageDocumentHelper(document).getAllPages();
    } catch (const std::exception&) {
        fail_on_file(settings.document, "ist beschaedigt und nicht lesbar");
    }
    if (pages.empty()) {
        fail_on_file(settings.document, "die PDF-Datei hat keine Seiten");
    }
    const std::int32_t booklet_size = booklet_size_for(pages.size());

    const std::vector<std::vector<sheet_side>> outputs = sides_of_each_output(booklet_size, settings);
    std::list<pending_output> pending;
    for (std::size_t output = 0; output < outputs.size(); ++output) {
        pending_output& file = pending.emplace_back(names[output]);
        try {
            write_sides(pages, outputs[output], settings.sheet, file.pipeline());
        } catch (const failure&) {
            // A failure already has its own message; other errors, such as damage met when page
            // content is read late, get the one below.
            throw;
        } catch (const std::exception&) {
            fail_on_file(settings.document, "ist beschaedigt und nicht lesbar");
        }
        file.complete();
    }
    // A loop of its own: if writing the second output fails, the first has not yet been put in
    // place.
    for (pending_output& file : pending) {
        file.put_in_place();
    }
    // Asked after writing, because qpdf loads objects when they are needed and may find damage
    // only then.
    if (document.anyWarnings()) {
        static_cast<void>(std::fprintf(stderr, "%s: %s: Warnung: die PDF-Datei ist beschaedigt und wurde repariert; "
                                               "bitte das Heft vor dem Drucken ansehen\n",
                                       program_name, plain_ascii(settings.document).c_str()));
    }
    write_printing_steps(settings, static_cast<std::int32_t>(pages.size()), booklet_size, names);
}

} // namespace bogenlauf::pdf
