#include "imposer/booklet_maker.hpp"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "booklet/booklet.hpp"
#include "imposer/document_pages.hpp"
#include "imposer/imposer.hpp"
#include "imposer/printing_steps.hpp"

namespace bogenlauf::imposer {

namespace {

// PDF readers look for the header within the first kilobyte.
constexpr std::size_t header_search_length = 1024;

[[noreturn]] void fail_on_document(std::string_view name, std::string_view reason)
{
    throw imposing_failure{user_text::name(name) + ": " + reason};
}

[[noreturn]] void fail_as_damaged(std::string_view name)
{
    fail_on_document(name, "ist beschädigt und nicht lesbar");
}

// Refuses what is no PDF before the PDF library tries to mend it into one.
void check_is_pdf(std::string_view name, std::string_view bytes)
{
    if (bytes.empty()) {
        fail_on_document(name, "die Datei ist leer");
    }
    if (bytes.substr(0, header_search_length).find("%PDF-") == std::string_view::npos) {
        fail_on_document(name, "ist keine PDF-Datei");
    }
}

void read_document(QPDF& document, std::string_view name, std::string_view bytes)
{
    document.setSuppressWarnings(true);
    const std::string description(name);
    try {
        document.processMemoryFile(description.c_str(), bytes.data(), bytes.size());
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password) {
            throw imposing_failure{user_text::name(name) +
                                   ": ist verschlüsselt und braucht ein Kennwort; zuerst entschlüsseln, etwa mit "
                                   "qpdf --decrypt --password=KENNWORT " +
                                   user_text::name(name) + " entschluesselt.pdf"};
        }
        fail_as_damaged(name);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        fail_as_damaged(name);
    }
}

// What the PDF library throws on a damaged document, said as that; a
// failure of the sink or of memory stays what it is.
template <typename Reading>
auto read_or_fail_as_damaged(std::string_view name, Reading reading)
{
    try {
        return reading();
    } catch (const imposing_failure&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        fail_as_damaged(name);
    }
}

std::vector<QPDFPageObjectHelper> pages_of(QPDF& document, std::string_view name)
{
    std::vector<QPDFPageObjectHelper> pages =
        read_or_fail_as_damaged(name, [&] { return QPDFPageDocumentHelper(document).getAllPages(); });
    if (pages.empty()) {
        fail_on_document(name, "die PDF-Datei hat keine Seiten");
    }
    return pages;
}

std::int32_t booklet_size_for(std::size_t page_count)
{
    if (page_count > static_cast<std::size_t>(largest_page_count)) {
        throw imposing_failure{"das Dokument hat zu viele Seiten"};
    }
    return round_up_to_multiple(static_cast<std::int32_t>(page_count), 4);
}

// Hands what the PDF writer writes on to the sink.
class sink_pipeline final : public Pipeline {
public:
    explicit sink_pipeline(output_sink& sink) : Pipeline("output sink", nullptr), sink_(sink) {}

    void write(unsigned char const* data, size_t length) override
    {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): bytes as the sink takes them.
        sink_.write({reinterpret_cast<const char*>(data), length});
    }

    void finish() override {}

private:
    output_sink& sink_;
};

// The warning that the file was damaged and mended where the booklet was
// read from. Damage where nothing of the booklet comes from changes
// nothing that is printed; the library does not read it and it goes
// unmentioned, unless drawing annotations into their pages adds objects to
// the document, which makes the library read all of them.
void warn_if_repaired(QPDF& document, std::string_view name, std::vector<user_text>& warnings)
{
    if (document.anyWarnings()) {
        warnings.insert(warnings.begin(), user_text::name(name) +
                                              ": Warnung: die PDF-Datei ist beschädigt und wurde repariert; "
                                              "bitte das Heft vor dem Drucken ansehen");
    }
}

imposed_booklet impose(std::string_view document_name, std::string_view document_bytes,
                       const imposing_settings& settings, output_sink& outputs)
{
    check_is_pdf(document_name, document_bytes);
    const auto read_into = std::make_shared<QPDF>();
    QPDF& document = *read_into;
    read_document(document, document_name, document_bytes);
    std::vector<QPDFPageObjectHelper> pages = pages_of(document, document_name);
    const std::int32_t booklet_size = booklet_size_for(pages.size());
    std::vector<user_text> warnings;
    const document_to_impose read = read_or_fail_as_damaged(
        document_name, [&] { return read_for_imposing(document, pages, document_name, warnings); });

    const std::vector<std::string> names = output_names(settings);
    const std::vector<std::vector<sheet_side>> sides = sides_of_each_output(booklet_size, settings);
    for (std::size_t output = 0; output < sides.size(); ++output) {
        outputs.begin_file(names[output]);
        sink_pipeline pipeline(outputs);
        read_or_fail_as_damaged(document_name, [&] { write_sides(read, sides[output], settings.sheet, pipeline); });
        outputs.end_file();
    }

    warn_if_repaired(document, document_name, warnings);
    return {printing_steps(document_name, settings, static_cast<std::int32_t>(pages.size()), booklet_size, names),
            warnings, read_into};
}

} // namespace

void memory_sink::begin_file(const std::string& name)
{
    files_.push_back({name, {}});
}

void memory_sink::write(std::string_view bytes)
{
    files_.back().bytes.append(bytes);
}

imposing_result make_booklet(std::string_view document_name, std::string_view document_bytes,
                             const imposing_settings& settings, output_sink& outputs)
{
    try {
        return impose(document_name, document_bytes, settings, outputs);
    } catch (const imposing_failure& failed) {
        return failed;
    } catch (const std::bad_alloc&) {
        return imposing_failure{"nicht genug Speicher"};
    }
}

} // namespace bogenlauf::imposer
