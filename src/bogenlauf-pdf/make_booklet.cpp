#include "bogenlauf-pdf/make_booklet.hpp"

#include <cstdio>
#include <memory>
#include <variant>

#include "bogenlauf-pdf/failure.hpp"
#include "bogenlauf-pdf/output_files.hpp"
#include "bogenlauf-pdf/platform.hpp"
#include "imposer/booklet_maker.hpp"

namespace bogenlauf::pdf {

namespace {

// The whole document in memory: the PDF library reads it from there far
// faster than through one seek per object.
platform::whole_file read_document_file(const std::string& path)
{
    platform::whole_file document = platform::read_whole_file(path);
    if (document.error != 0) {
        fail_on_file(path, "kann nicht gelesen werden: " + file_error_reason(document.error));
    }
    switch (document.status.kind) {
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
// would only cost time. Kept reachable, they are no leak to memory checkers.
void keep_to_the_end(const std::shared_ptr<const void>& read_and_made)
{
    static const auto* const kept = new std::shared_ptr<const void>(read_and_made);
    static_cast<void>(kept);
}

void write_warnings(const std::vector<imposer::user_text>& warnings)
{
    for (const imposer::user_text& warning : warnings) {
        write_message(warning);
    }
}

// Puts the files in place once the imposer has written them all, and tells
// how to print them. Settings that do not fit the document, as a page list
// past its end, make a wrong command line.
void deliver(const imposer::imposing_result& result, pending_outputs& outputs)
{
    if (const auto* failed = std::get_if<imposer::imposing_failure>(&result)) {
        throw failure{failed->message, failed->wrong_settings ? status_wrong_command_line : status_failed};
    }
    const auto& booklet = std::get<imposer::imposed_booklet>(result);
    write_warnings(booklet.warnings);
    // Files that come without the steps to print them are no use: the steps
    // go out first, and when they cannot, no file is put in place.
    write_to_standard_output(booklet.printing_steps);
    outputs.put_in_place();
    keep_to_the_end(booklet.read_and_made);
}

} // namespace

void make_booklet(const std::string& document, const imposer::imposing_settings& settings)
{
    const platform::whole_file read = read_document_file(document);
    for (const std::string& name : imposer::output_names(settings)) {
        check_output_name(name, &read.status);
    }

    pending_outputs outputs(document);
    deliver(imposer::make_booklet(document, read.bytes, settings, outputs), outputs);
}

void make_test_print(const imposer::imposing_settings& settings)
{
    for (const std::string& name : imposer::output_names(settings)) {
        check_output_name(name, nullptr);
    }
    pending_outputs outputs("");
    deliver(imposer::make_test_print(settings, outputs), outputs);
}

} // namespace bogenlauf::pdf
