#include "imposer/booklet_maker.hpp"

#include <cstdint>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "booklet/booklet.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/document_pages.hpp"
#include "imposer/pdf_writing.hpp"
#include "imposer/sheet_pages.hpp"
#include "imposer/library_warnings.hpp"
#include "imposer/page_selection.hpp"
#include "imposer/printing_steps.hpp"
#include "imposer/source_reading.hpp"
#include "imposer/test_print.hpp"

namespace bogenlauf::imposer {

namespace {

// PDF readers look for the header within the first kilobyte.
constexpr std::size_t header_search_length = 1024;

// The PDF library lists the pages by recursion, a level of the page tree
// at a time, and a tree deep enough ends the program for lack of stack
// (at some 20,000 levels, fewer under a sanitizer or in the browser). Real
// documents nest a handful of levels.
constexpr std::size_t deepest_page_tree = 1000;

[[noreturn]] void fail_on_document(std::string_view name, std::string_view reason)
{
    throw imposing_failure{user_text::name(name) + ": " + reason};
}

[[noreturn]] void fail_as_damaged(std::string_view name)
{
    fail_on_document(name, "ist beschädigt und nicht lesbar");
}

// What the PDF library cannot read, or finds no page in, is damaged where
// it starts as a PDF file does; a file without the header of one, which the
// library may still mend into one, is no PDF at all.
[[noreturn]] void fail_as_unreadable(std::string_view name, bool has_pdf_header)
{
    if (!has_pdf_header) {
        fail_on_document(name, "ist keine PDF-Datei");
    }
    fail_as_damaged(name);
}

// Whether the document starts as a PDF file does; an empty one is refused
// before the PDF library tries to mend it into one.
bool has_pdf_header(std::string_view name, const document_source& document)
{
    if (document.size() == 0) {
        fail_on_document(name, "die Datei ist leer");
    }
    std::string head(header_search_length, '\0');
    head.resize(document.read_at(0, head.data(), head.size()));
    return head.find("%PDF-") != std::string::npos;
}

void read_document(QPDF& document, std::string_view name, const std::shared_ptr<const document_source>& source,
                   bool has_pdf_header)
{
    document.setSuppressWarnings(true);
    try {
        document.processInputSource(std::make_shared<source_reading>(std::string(name), source));
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password) {
            throw imposing_failure{user_text::name(name) + ": ist verschlüsselt und braucht ein Kennwort", false,
                                   std::string(name)};
        }
        fail_as_unreadable(name, has_pdf_header);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        fail_as_unreadable(name, has_pdf_header);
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

// Refuses a page tree too deep for the PDF library before it lists the
// pages: walked without recursion, as the library walks it, from the top
// even where the catalog points inside it, each node once.
void check_page_tree_depth(QPDF& document, std::string_view name)
{
    QPDFObjectHandle top = document.getRoot().getKey("/Pages");
    std::set<QPDFObjGen> seen;
    while (top.isDictionary() && top.hasKey("/Parent") && seen.insert(top.getObjGen()).second) {
        top = top.getKey("/Parent");
    }
    seen.clear();
    std::vector<std::pair<QPDFObjectHandle, std::size_t>> open;
    if (top.isDictionary()) {
        open.emplace_back(top, 1);
    }
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) {
            continue;
        }
        for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
            const bool node_of_tree = kid.isDictionary() && kid.hasKey("/Kids");
            if (!node_of_tree || (kid.isIndirect() && !seen.insert(kid.getObjGen()).second)) {
                continue;
            }
            if (depth == deepest_page_tree) {
                fail_on_document(name, "ist nicht lesbar: ihr Seitenbaum ist über " +
                                           std::to_string(deepest_page_tree) + " Ebenen tief verschachtelt");
            }
            open.emplace_back(kid, depth + 1);
        }
    }
}

std::vector<QPDFPageObjectHelper> pages_of(QPDF& document, std::string_view name, bool has_pdf_header)
{
    std::vector<QPDFPageObjectHelper> pages = read_or_fail_as_damaged(name, [&] {
        check_page_tree_depth(document, name);
        return QPDFPageDocumentHelper(document).getAllPages();
    });
    // A file cut short keeps what comes before the cut, which may lack the
    // page tree.
    if (pages.empty() && document.anyWarnings()) {
        fail_as_unreadable(name, has_pdf_header);
    }
    if (pages.empty()) {
        fail_on_document(name, "die PDF-Datei hat keine Seiten");
    }
    return pages;
}

std::int32_t page_count_of(const std::vector<QPDFPageObjectHelper>& pages)
{
    if (pages.size() > static_cast<std::size_t>(largest_page_count)) {
        throw imposing_failure{"das Dokument hat zu viele Seiten"};
    }
    return static_cast<std::int32_t>(pages.size());
}

// The progress of a part of the work, which goes from `from` to `to` of
// the whole.
progress_report progress_between(const progress_report& progress, double from, double to)
{
    if (!progress) {
        return {};
    }
    return [&progress, from, to](double share_of_part) { progress(from + (to - from) * share_of_part); };
}

// The progress of one output file as a share of the whole booklet.
progress_report progress_of_file(const progress_report& progress, std::size_t file, std::size_t files)
{
    return progress_between(progress, static_cast<double>(file) / static_cast<double>(files),
                            static_cast<double>(file + 1) / static_cast<double>(files));
}

// The booklet carries no protection of the document: a document protected
// by its owner's password alone opens without one, and its restrictions are
// not kept.
std::vector<user_text> protection_notes(QPDF& document, std::string_view name)
{
    if (!document.isEncrypted()) {
        return {};
    }
    if (!document.allowPrintLowRes()) {
        return {user_text::name(name) + ": Hinweis: das Dokument erlaubt kein Drucken; das Heft ist ohne diese "
                                        "Sperre geschrieben"};
    }
    if (!document.ownerPasswordMatched()) {
        return {user_text::name(name) + ": Hinweis: das Dokument ist mit einem Kennwort des Eigentümers geschützt; "
                                        "das Heft ist ohne diesen Schutz geschrieben"};
    }
    return {};
}

// The warnings that the file was damaged and mended where the booklet was
// read from, in the document and in the outputs, which read its streams'
// data as they are written. Damage where nothing of the booklet comes from
// changes nothing that is printed; the library does not read it and it
// goes unmentioned, unless drawing annotations into their pages adds
// objects to the document, which makes the library read all of them.
void warn_if_repaired(std::vector<QPDFExc> library_warnings, QPDF& document, std::string_view name,
                      std::vector<user_text>& warnings)
{
    const std::vector<QPDFExc> read = document.getWarnings();
    library_warnings.insert(library_warnings.begin(), read.begin(), read.end());
    rethrow_lack_of_memory(library_warnings);
    const std::vector<user_text> damage = damage_warnings(name, library_warnings);
    warnings.insert(warnings.begin(), damage.begin(), damage.end());
}

// The document and the last PDF made of it, which is taken apart first.
struct read_and_made {
    std::shared_ptr<QPDF> read;
    std::shared_ptr<QPDF> made;
};

imposed_booklet impose(std::string_view document_name, const std::shared_ptr<const document_source>& source,
                       const imposing_settings& settings, output_sink& outputs, const progress_report& progress)
{
    const bool has_header = has_pdf_header(document_name, *source);
    const auto read_into = std::make_shared<QPDF>();
    QPDF& document = *read_into;
    read_document(document, document_name, source, has_header);
    std::vector<QPDFPageObjectHelper> pages = pages_of(document, document_name, has_header);
    const std::int32_t page_count = page_count_of(pages);
    const std::vector<std::int32_t> selected = selected_pages(settings.pages, page_count, document_name);
    const std::vector<std::int32_t> in_booklet = booklet_pages(selected, settings.back_cover_last);
    std::vector<user_text> warnings = protection_notes(document, document_name);
    const booklet_plan plan = plan_booklet(settings, in_booklet);
    const document_pages pages_read =
        read_or_fail_as_damaged(document_name, [&] { return read_document_pages(document, pages); });
    const document_to_impose& read = pages_read.document;
    damage_search search(pages_read.content, plan, source);

    const std::vector<std::string> names = output_names(settings);
    placement_summary placement;
    std::shared_ptr<QPDF> last_made;
    std::vector<QPDFExc> output_warnings;
    write_outputs(names, outputs, [&](std::size_t output, Pipeline& pipeline) {
        // Taken apart before the next is made, so that one is held at a time.
        last_made.reset();
        read_or_fail_as_damaged(document_name, [&] {
            const progress_report file_progress = progress_of_file(progress, output, plan.outputs.size());
            const placed_sides placed = place_sides(read, plan, plan.outputs[output], settings.sheet,
                                                    progress_between(file_progress, 0, 0.5));
            replace_damaged_content(placed, read, search.wait_for_round(output));
            write_pdf(*placed.made, pipeline, progress_between(file_progress, 0.5, 1));
            const std::vector<QPDFExc> written = placed.made->getWarnings();
            output_warnings.insert(output_warnings.end(), written.begin(), written.end());
            placement += placed.placement;
            last_made = placed.made;
        });
    });

    const std::vector<user_text> told_of_pages =
        page_warnings(document_name, pages_read.problems, search.wait_for_all_rounds());
    warnings.insert(warnings.end(), told_of_pages.begin(), told_of_pages.end());
    warn_if_repaired(output_warnings, document, document_name, warnings);
    const booklet_summary summary{page_count, static_cast<std::int32_t>(selected.size()), placement};
    return {printing_steps(document_name, settings, plan, summary, names), warnings, sheets_as_first_printed(plan),
            std::make_shared<read_and_made>(read_and_made{read_into, last_made})};
}

imposed_booklet print_test(const imposing_settings& settings, output_sink& outputs)
{
    const std::vector<std::string> names = output_names(settings);
    const std::vector<std::vector<std::string>> sides = test_print_sides(settings);
    write_outputs(names, outputs, [&](std::size_t output, Pipeline& pipeline) {
        write_test_print(sides[output], settings.sheet, pipeline);
    });
    return {test_print_steps(settings, names), {}, {}, nullptr};
}

// The result of `make`, a failure as its message.
template <typename Make>
imposing_result as_result(Make make)
{
    try {
        return make();
    } catch (const imposing_failure& failed) {
        return failed;
    } catch (const std::bad_alloc&) {
        return imposing_failure{"nicht genug Speicher"};
    }
}

} // namespace

imposing_result make_booklet(std::string_view document_name, std::shared_ptr<const document_source> document,
                             const imposing_settings& settings, output_sink& outputs, const progress_report& progress)
{
    return as_result([&] { return impose(document_name, document, settings, outputs, progress); });
}

imposing_result make_test_print(const imposing_settings& settings, output_sink& outputs)
{
    return as_result([&] { return print_test(settings, outputs); });
}

} // namespace bogenlauf::imposer
