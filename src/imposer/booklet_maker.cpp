#include "imposer/booklet_maker.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "booklet/booklet.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/booklet_preview.hpp"
#include "imposer/damage_search.hpp"
#include "imposer/document_opening.hpp"
#include "imposer/document_pages.hpp"
#include "imposer/page_selection.hpp"
#include "imposer/pdf_writing.hpp"
#include "imposer/printing_steps.hpp"
#include "imposer/sheet_pages.hpp"
#include "imposer/step_drawings.hpp"
#include "imposer/test_print.hpp"

namespace bogenlauf::imposer {

namespace {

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

// Hands the files on to the front end's sink and keeps their bytes, which
// the preview is made of.
class keeping_sink final : public output_sink {
public:
    explicit keeping_sink(output_sink& outputs) : outputs_(outputs) {}

    void begin_file(const std::string& name) override
    {
        outputs_.begin_file(name);
        kept_.emplace_back();
    }

    void write(std::string_view bytes) override
    {
        outputs_.write(bytes);
        kept_.back().append(bytes);
    }

    void end_file() override { outputs_.end_file(); }

    [[nodiscard]] std::vector<std::string> take_kept() { return std::move(kept_); }

private:
    output_sink& outputs_;
    std::vector<std::string> kept_;
};

// The documents, the last PDF made of them and the preview with what it is
// made of, taken apart from the last.
struct read_and_made {
    std::vector<std::shared_ptr<QPDF>> read;
    std::shared_ptr<QPDF> made;
    std::shared_ptr<const void> preview;
};

// One of the documents the booklet is made of: opened, its pages read and
// searched for damage; its pages follow those of the documents before it.
struct booklet_part {
    std::string_view name;
    std::shared_ptr<const document_source> source;
    opened_document opened;
    std::int32_t pages_before = 0;
    document_pages read{};
    std::unique_ptr<damage_search> search{};
};

std::vector<booklet_part> opened_parts(const std::vector<named_document>& documents)
{
    std::vector<booklet_part> parts;
    std::int64_t pages_before = 0;
    for (const named_document& document : documents) {
        opened_document opened = open_document(document.name, document.source);
        const std::int32_t page_count = page_count_of(opened.pages);
        if (pages_before + page_count > largest_page_count) {
            throw imposing_failure{user_text::name(document.name) + ": die Dokumente haben zusammen zu viele Seiten"};
        }
        parts.push_back({document.name, document.source, std::move(opened), static_cast<std::int32_t>(pages_before)});
        pages_before += page_count;
    }
    return parts;
}

// The documents' names as the lines about all of them give them: "a.pdf",
// "a.pdf, b.pdf".
std::string names_of(const std::vector<booklet_part>& parts)
{
    std::string names;
    for (const booklet_part& part : parts) {
        names += (names.empty() ? "" : ", ") + std::string(part.name);
    }
    return names;
}

// The plan as the damage search of one part takes it: the part's pages
// numbered as in its own document, every other page blank.
booklet_plan plan_of_part(const booklet_plan& plan, const booklet_part& part)
{
    const auto count = static_cast<std::int32_t>(part.opened.pages.size());
    booklet_plan own = plan;
    for (std::vector<planned_side>& output : own.outputs) {
        for (planned_side& side : output) {
            for (planned_page& page : side.pages) {
                const std::int32_t in_part = page.document_page - part.pages_before;
                page.document_page = in_part >= 1 && in_part <= count ? in_part : 0;
            }
        }
    }
    return own;
}

void append_items(QPDFObjectHandle list, QPDFObjectHandle more)
{
    for (const QPDFObjectHandle& item : more.getArrayAsVector()) {
        list.appendItem(item);
    }
}

// The pages of every part as one document to impose, their forms numbered
// on; the first document's title, and the layers of all of them.
document_to_impose joined_documents(std::vector<booklet_part>& parts)
{
    document_to_impose joined = std::move(parts.front().read.document);
    for (std::size_t at = 1; at < parts.size(); ++at) {
        document_to_impose& more = parts[at].read.document;
        std::size_t forms = 0;
        for (const document_page& page : joined.pages) {
            forms = std::max(forms, page.form + 1);
        }
        for (document_page& page : more.pages) {
            page.form += forms;
            joined.pages.push_back(std::move(page));
        }
        if (!more.layers.isInitialized()) {
            continue;
        }
        if (!joined.layers.isInitialized()) {
            joined.layers = more.layers;
            continue;
        }
        append_items(joined.layers.getKey("/OCGs"), more.layers.getKey("/OCGs"));
        append_items(joined.layers.getKey("/D").getKey("/OFF"), more.layers.getKey("/D").getKey("/OFF"));
    }
    return joined;
}

// For each page of all documents, whether its content is damaged, once
// the rounds up to the output's have ended.
std::vector<bool> damaged_up_to(std::vector<booklet_part>& parts, std::size_t output)
{
    std::vector<bool> damaged;
    for (booklet_part& part : parts) {
        const std::vector<bool>& of_part = part.search->wait_for_round(output);
        damaged.insert(damaged.end(), of_part.begin(), of_part.end());
    }
    return damaged;
}

booklet_part opened_cover(const named_document& cover)
{
    opened_document opened = open_document(cover.name, cover.source);
    const std::int32_t page_count = page_count_of(opened.pages);
    if (page_count > most_cover_pages) {
        throw imposing_failure{user_text::name(cover.name) + ": hat " + std::to_string(page_count) +
                               " Seiten, ein Umschlag höchstens " + std::to_string(most_cover_pages)};
    }
    return {cover.name, cover.source, std::move(opened)};
}

// Pages too large for their place at their own size are refused before
// the search for damage starts.
void read_pages_and_search(std::vector<booklet_part>& parts, const booklet_plan& plan,
                           const imposing_settings& settings)
{
    for (booklet_part& part : parts) {
        part.read = read_or_fail_as_damaged(part.name, [&] {
            return read_document_pages(*part.opened.document, part.opened.pages, settings.frame);
        });
    }
    for (booklet_part& part : parts) {
        const booklet_plan own = parts.size() == 1 ? plan : plan_of_part(plan, part);
        refuse_pages_too_large(part.name, part.read.document, own, settings.sheet);
        part.search = std::make_unique<damage_search>(part.read.content, own, part.source);
    }
}

// What writing a plan's files gives besides the files.
struct files_written {
    placement_summary placement;
    std::shared_ptr<QPDF> last_made;
    std::vector<QPDFExc> warnings;
};

files_written write_files(const std::vector<std::string>& names, const booklet_plan& plan,
                          std::vector<booklet_part>& parts, const imposing_settings& settings, output_sink& outputs,
                          const progress_report& progress)
{
    const std::string all_names = names_of(parts);
    const document_to_impose read = joined_documents(parts);
    files_written written;
    write_outputs(names, outputs, [&](std::size_t output, Pipeline& pipeline) {
        // Taken apart before the next is made, so that one is held at a time.
        written.last_made.reset();
        read_or_fail_as_damaged(all_names, [&] {
            const progress_report file_progress = progress_of_file(progress, output, plan.outputs.size());
            const placed_sides placed = place_sides(read, plan, plan.outputs[output], settings.sheet,
                                                    progress_between(file_progress, 0, 0.5));
            replace_damaged_content(placed, read, damaged_up_to(parts, output));
            write_pdf(*placed.made, pipeline, progress_between(file_progress, 0.5, 1));
            const std::vector<QPDFExc> library_warnings = placed.made->getWarnings();
            written.warnings.insert(written.warnings.end(), library_warnings.begin(), library_warnings.end());
            written.placement += placed.placement;
            written.last_made = placed.made;
        });
    });
    return written;
}

// The lines about each part's pages and the damage mended in it; the
// warnings of writing the files go to the document they name, the first
// takes any that name none of them.
void tell_of_parts(std::vector<booklet_part>& parts, const std::vector<QPDFExc>& written, page_frame frame,
                   std::vector<user_text>& warnings)
{
    for (booklet_part& part : parts) {
        if (std::optional<user_text> lacking = frame_warning(part.name, frame, part.read.without_frame)) {
            warnings.push_back(*std::move(lacking));
        }
        const std::vector<user_text> told_of_pages =
            page_warnings(part.name, part.read.problems, part.search->wait_for_all_rounds());
        warnings.insert(warnings.end(), told_of_pages.begin(), told_of_pages.end());
        std::vector<QPDFExc> of_part;
        for (const QPDFExc& warning : written) {
            const bool named_another = std::any_of(parts.begin(), parts.end(), [&](const booklet_part& other) {
                return &other != &part && warning.getFilename() == other.opened.document->getFilename();
            });
            if (!named_another &&
                (&part == &parts.front() || warning.getFilename() == part.opened.document->getFilename())) {
                of_part.push_back(warning);
            }
        }
        warn_if_repaired(of_part, *part.opened.document, part.name, warnings);
    }
}

std::vector<user_text> protection_notes_of(std::vector<booklet_part>& parts)
{
    std::vector<user_text> notes;
    for (booklet_part& part : parts) {
        const std::vector<user_text> of_part = protection_notes(*part.opened.document, part.name);
        notes.insert(notes.end(), of_part.begin(), of_part.end());
    }
    return notes;
}

imposed_booklet impose(const std::vector<named_document>& documents, const std::optional<named_document>& cover,
                       const imposing_settings& settings, output_sink& outputs, const progress_report& progress)
{
    std::vector<booklet_part> parts = opened_parts(documents);
    std::vector<booklet_part> cover_parts;
    if (cover) {
        cover_parts.push_back(opened_cover(*cover));
    }
    const std::string all_names = names_of(parts);
    std::vector<std::int32_t> pages_before;
    pages_before.reserve(parts.size());
    for (const booklet_part& part : parts) {
        pages_before.push_back(part.pages_before);
    }
    const std::int32_t page_count =
        parts.back().pages_before + static_cast<std::int32_t>(parts.back().opened.pages.size());
    std::vector<std::int32_t> selected = selected_pages(settings.pages, page_count, parts.size(), all_names);
    const auto selected_count = static_cast<std::int32_t>(selected.size());
    if (settings.documents_on_right_hand_pages) {
        selected = each_document_on_a_right_hand_page(selected, pages_before);
    }
    const std::vector<std::int32_t> in_booklet =
        booklet_pages(selected, settings.back_cover_last, pages_per_sheet(settings), end_leaf_pages(settings));
    std::vector<user_text> warnings = protection_notes_of(parts);
    const std::vector<user_text> cover_notes = protection_notes_of(cover_parts);
    warnings.insert(warnings.end(), cover_notes.begin(), cover_notes.end());
    const booklet_plan plan = plan_booklet(settings, in_booklet);
    read_pages_and_search(parts, plan, settings);
    const auto cover_pages = cover ? static_cast<std::int32_t>(cover_parts.front().opened.pages.size()) : 0;
    const booklet_plan cover_plan = plan_cover(settings, cover_pages);
    if (cover) {
        read_pages_and_search(cover_parts, cover_plan, settings);
    }

    const std::vector<std::string> names = output_names(settings);
    keeping_sink kept(outputs);
    // The preview is made of the files as written, the cover's among them.
    output_sink& written_to = settings.preview ? kept : outputs;
    const files_written written = write_files(names, plan, parts, settings, written_to, progress);
    std::vector<std::string> cover_names;
    files_written cover_written;
    if (cover) {
        cover_names = cover_output_names(settings);
        cover_written = write_files(cover_names, cover_plan, cover_parts, settings, written_to, {});
    }
    std::shared_ptr<const void> preview;
    if (settings.preview) {
        const std::string steps_drawn = drawn_steps(booklet_steps(settings, plan, names),
                                                    settings.sheet.width, settings.sheet.height);
        preview = write_preview(plan, cover ? &cover_plan : nullptr, settings, steps_drawn, kept.take_kept(), outputs);
    }

    tell_of_parts(parts, written.warnings, settings.frame, warnings);
    tell_of_parts(cover_parts, cover_written.warnings, settings.frame, warnings);
    std::vector<std::shared_ptr<QPDF>> documents_read;
    for (const std::vector<booklet_part>* of : {&parts, &cover_parts}) {
        for (const booklet_part& part : *of) {
            documents_read.push_back(part.opened.document);
        }
    }
    const booklet_summary summary{page_count, selected_count, written.placement};
    user_text steps = printing_steps(all_names, settings, plan, summary, names);
    if (cover) {
        steps += cover_printing_steps(cover->name, settings, cover_plan, cover_pages, cover_names);
    }
    return {steps, warnings, sheets_as_first_printed(plan),
            std::make_shared<read_and_made>(read_and_made{documents_read, written.last_made, preview})};
}

// The test print is about the printer alone: it is printed as a folded
// booklet whatever the layout.
imposed_booklet print_test(const imposing_settings& booklet_settings, output_sink& outputs)
{
    imposing_settings settings = booklet_settings;
    settings.layout = binding_layout::folded;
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
    return make_booklet({{document_name, std::move(document)}}, std::nullopt, settings, outputs, progress);
}

imposing_result make_booklet(const std::vector<named_document>& documents, const std::optional<named_document>& cover,
                             const imposing_settings& settings, output_sink& outputs, const progress_report& progress)
{
    return as_result([&] { return impose(documents, cover, settings, outputs, progress); });
}

imposing_result make_test_print(const imposing_settings& settings, output_sink& outputs)
{
    return as_result([&] { return print_test(settings, outputs); });
}

} // namespace bogenlauf::imposer
