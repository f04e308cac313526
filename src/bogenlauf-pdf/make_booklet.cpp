#include "bogenlauf-pdf/make_booklet.hpp"

#include <cstdio>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bogenlauf-pdf/failure.hpp"
#include "bogenlauf-pdf/output_files.hpp"
#include "bogenlauf-pdf/platform.hpp"
#include "bogenlauf-pdf/shell_word.hpp"
#include "imposer/booklet_maker.hpp"

namespace bogenlauf::pdf {

namespace {

imposer::user_text unreadable(int error)
{
    return "kann nicht gelesen werden: " + file_error_reason(error);
}

// The document, read from its file where the imposer asks: it need not be
// in memory whole.
class document_file final : public imposer::document_source {
public:
    explicit document_file(std::string path) : path_(std::move(path)), file_(path_) {}

    [[nodiscard]] const platform::file_to_read& file() const { return file_; }
    [[nodiscard]] std::uint64_t size() const override { return file_.size(); }

    std::size_t read_at(std::uint64_t offset, char* into, std::size_t length) const override
    {
        std::size_t got = 0;
        if (const int error = file_.read_at(offset, into, length, got); error != 0) {
            throw imposer::imposing_failure{imposer::user_text::name(path_) + ": " + unreadable(error)};
        }
        return got;
    }

private:
    std::string path_;
    platform::file_to_read file_;
};

std::shared_ptr<const document_file> open_document_file(const std::string& path)
{
    auto document = std::make_shared<const document_file>(path);
    if (document->file().error() != 0) {
        fail_on_file(path, unreadable(document->file().error()));
    }
    switch (document->file().status().kind) {
    case platform::file_kind::regular:
        break;
    case platform::file_kind::folder:
        fail_on_file(path, "ist ein Ordner, keine PDF-Datei");
    case platform::file_kind::none:
    case platform::file_kind::other:
        fail_on_file(path, "ist keine gewöhnliche Datei; bitte das Dokument zuerst als Datei speichern");
    }
    return document;
}

// An output may replace an older file, but never the document itself, if
// there is one, nor a folder.
void check_output_name(const std::string& name, const platform::file_status* document)
{
    const platform::file_status status = platform::status_of(name);
    if (status.kind == platform::file_kind::none) {
        return;
    }
    if (document != nullptr && status.device == document->device && status.number == document->number) {
        fail_on_file(name, "ist das Dokument selbst; bitte mit -o einen anderen Namen wählen");
    }
    if (status.kind == platform::file_kind::folder) {
        fail_on_file(name, "ist ein Ordner");
    }
}

// The program ends right after: taking the document and the booklet apart
// would only cost time. Kept reachable, they are no leak to memory checkers:
// through a volatile pointer, whose store no optimiser may leave out.
void keep_to_the_end(const std::shared_ptr<const void>& read_and_made)
{
    [[maybe_unused]] static const std::shared_ptr<const void>* volatile kept = nullptr;
    kept = new std::shared_ptr<const void>(read_and_made);
}

void write_warnings(const std::vector<imposer::user_text>& warnings)
{
    for (const imposer::user_text& warning : warnings) {
        write_message(warning);
    }
}

// The failure's line; for an encrypted document with a command that
// decrypts it, which runs as it is pasted into the system's shell.
imposer::user_text failure_line(const imposer::imposing_failure& failed)
{
    if (failed.encrypted_document.empty()) {
        return failed.message;
    }
    return failed.message + "; zuerst entschlüsseln, etwa mit qpdf --decrypt --password=KENNWORT " +
           imposer::user_text::name(shell_word(failed.encrypted_document)) + " entschluesselt.pdf";
}

// Puts the files in place once the imposer has written them all, and tells
// how to print them. Settings that do not fit the document, as a page list
// past its end, make a wrong command line.
void deliver(const imposer::imposing_result& result, pending_outputs& outputs)
{
    if (const auto* failed = std::get_if<imposer::imposing_failure>(&result)) {
        throw failure{failure_line(*failed), failed->wrong_settings ? status_wrong_command_line : status_failed};
    }
    const auto& booklet = std::get<imposer::imposed_booklet>(result);
    write_warnings(booklet.warnings);
    // Files that come without the steps to print them are no use: the steps
    // go out first, and when they cannot, no file is put in place.
    write_to_standard_output(booklet.printing_steps);
    write_warnings(outputs.put_in_place());
    keep_to_the_end(booklet.read_and_made);
}

// Once the files are begun, a failure of the run removes them; its line
// names what could not be removed.
template <typename Run>
void delivered_or_discarded(pending_outputs& outputs, Run run)
{
    try {
        run();
    } catch (failure& failed) {
        outputs.discard(failed.message);
        throw;
    }
}

} // namespace

void make_booklet(const std::vector<std::string>& documents, const std::string& cover,
                  const imposer::imposing_settings& settings)
{
    std::vector<std::string> inputs = documents;
    if (!cover.empty()) {
        inputs.push_back(cover);
    }
    std::vector<std::shared_ptr<const document_file>> read;
    read.reserve(inputs.size());
    for (const std::string& input : inputs) {
        read.push_back(open_document_file(input));
    }
    std::vector<imposer::named_document> named;
    for (std::size_t at = 0; at < documents.size(); ++at) {
        named.push_back({documents[at], read[at]});
    }
    std::optional<imposer::named_document> cover_read;
    std::vector<std::string> names = imposer::output_names(settings);
    if (!cover.empty()) {
        cover_read = imposer::named_document{cover, read.back()};
        const std::vector<std::string> cover_names = imposer::cover_output_names(settings);
        names.insert(names.end(), cover_names.begin(), cover_names.end());
    }
    if (settings.preview) {
        names.push_back(settings.preview_name);
    }
    for (const std::string& name : names) {
        for (const std::shared_ptr<const document_file>& input : read) {
            check_output_name(name, &input->file().status());
        }
    }

    pending_outputs outputs(documents.front());
    const imposer::imposing_result result = imposer::make_booklet(named, cover_read, settings, outputs);
    delivered_or_discarded(outputs, [&] {
        // The documents are read while the booklet is made: one written to
        // meanwhile, as one still being saved or downloaded, gives a booklet
        // of two versions, or none.
        for (std::size_t at = 0; at < inputs.size(); ++at) {
            if (read[at]->file().changed_since_opened()) {
                fail_on_file(inputs[at], "wurde beim Lesen verändert; bitte erneut aufrufen, sobald die Datei "
                                         "fertig geschrieben ist");
            }
        }
        deliver(result, outputs);
    });
}

void make_test_print(const imposer::imposing_settings& settings)
{
    for (const std::string& name : imposer::output_names(settings)) {
        check_output_name(name, nullptr);
    }
    pending_outputs outputs("");
    const imposer::imposing_result result = imposer::make_test_print(settings, outputs);
    delivered_or_discarded(outputs, [&] { deliver(result, outputs); });
}

} // namespace bogenlauf::pdf
