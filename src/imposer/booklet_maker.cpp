#include "imposer/booklet_maker.hpp"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "imposer/booklet_plan.hpp"
#include "imposer/booklet_preview.hpp"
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

// The document, the last PDF made of it and the preview with what it is
// made of, taken apart from the last.
struct read_and_made {
    std::shared_ptr<QPDF> read;
    std::shared_ptr<QPDF> made;
    std::shared_ptr<const void> preview;
};

imposed_booklet impose(std::string_view document_name, const std::shared_ptr<const document_source>& source,
                       const imposing_settings& settings, output_sink& outputs, const progress_report& progress)
{
    opened_document opened = open_document(document_name, source);
    QPDF& document = *opened.document;
    std::vector<QPDFPageObjectHelper>& pages = opened.pages;
    const std::int32_t page_count = page_count_of(pages);
    const std::vector<std::int32_t> selected = selected_pages(settings.pages, page_count, document_name);
    const std::vector<std::int32_t> in_booklet = booklet_pages(selected, settings.back_cover_last, pages_per_sheet(settings));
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
    keeping_sink kept(outputs);
    write_outputs(names, settings.preview ? kept : outputs, [&](std::size_t output, Pipeline& pipeline) {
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
    const booklet_summary summary{page_count, static_cast<std::int32_t>(selected.size()), placement};
    std::shared_ptr<const void> preview;
    if (settings.preview) {
        const std::string steps_drawn = drawn_steps(booklet_steps(settings, plan, names),
                                                    settings.sheet.width, settings.sheet.height);
        preview = write_preview(plan, settings, steps_drawn, kept.take_kept(), outputs);
    }

    const std::vector<user_text> told_of_pages =
        page_warnings(document_name, pages_read.problems, search.wait_for_all_rounds());
    warnings.insert(warnings.end(), told_of_pages.begin(), told_of_pages.end());
    warn_if_repaired(output_warnings, document, document_name, warnings);
    return {printing_steps(document_name, settings, plan, summary, names), warnings, sheets_as_first_printed(plan),
            std::make_shared<read_and_made>(read_and_made{opened.document, last_made, preview})};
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
    return as_result([&] { return impose(document_name, document, settings, outputs, progress); });
}

imposing_result make_test_print(const imposing_settings& settings, output_sink& outputs)
{
    return as_result([&] { return print_test(settings, outputs); });
}

} // namespace bogenlauf::imposer
