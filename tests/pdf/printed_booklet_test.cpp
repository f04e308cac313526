// Prints the imposed files on every simulated printer (printer_simulation.hpp)
// with the options that fit it, takes the finished stack as the steps say
// and reads it: the pages in order, every page upright, every signature
// folded on its own. Each run's files are read once and printed on every
// printer they are meant for.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "printer_simulation.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

struct numbered_document {
    int page_count;
    std::string path;
    std::vector<shown_page> shown;
};

numbered_document numbered(const scratch_folder& folder, int page_count)
{
    const std::string path = folder.path("doc" + std::to_string(page_count) + ".pdf");
    make_document(path, page_count);
    return {page_count, path, read_pdf(path)};
}

printing_run imposed(const scratch_folder& folder, const numbered_document& document, const printer_options& options,
                     const std::vector<std::string>& more)
{
    return imposed_files(folder.path("heft"), document.path, document.shown, options, more);
}

std::size_t sheets_of(const printing_run& run)
{
    return run.files.front().size() / (run.files.size() == 1 ? 2 : 1);
}

// The pages 1 to N, then blank ones up to a multiple of 4.
std::vector<int> in_order(int page_count)
{
    std::vector<int> pages;
    for (int page = 1; page <= page_count; ++page) {
        pages.push_back(page);
    }
    pages.resize(static_cast<std::size_t>(booklet_size_for(page_count)), 0);
    return pages;
}

struct booklet_case {
    std::vector<std::string> options;
    int sheets_per_signature;
    bool right_to_left;
    std::vector<int> wanted; // the document pages in reading order, 0 for a blank page
};

// The booklet printed and read as the steps of the run say.
booklet_reading printed(const printer& device, habit user, const printer_options& options, const printing_run& run,
                        const booklet_case& c)
{
    return read_booklet(print_as_the_steps_say(device, user, options, run, sheets_of(run)).finished, run.steps,
                        c.wanted.front(), c.sheets_per_signature, c.right_to_left);
}

void expect_booklet_on_every_fitting_printer(const printing_run& run, const printer_options& options,
                                             const booklet_case& c, const std::string& how)
{
    for (const printer& device : every_printer(options.duplex)) {
        for (const habit user : every_habit(options.duplex)) {
            if (!fits(device, user, options)) {
                continue;
            }
            const booklet_reading read = printed(device, user, options, run, c);
            const std::string where = device.name() + ", " + habit_name(user) + ", " + how;
            EXPECT_TRUE(read.all_upright) << where << ": not every page stands upright";
            EXPECT_EQ(read.pages, c.wanted) << where;
        }
    }
}

std::string described(const numbered_document& document, const printer_options& options,
                      const std::vector<std::string>& more)
{
    std::string text = std::to_string(document.page_count) + " pages, " + options.name();
    for (const std::string& option : more) {
        text += " " + option;
    }
    return text;
}

class printed_booklet : public ::testing::TestWithParam<bool> {};

TEST_P(printed_booklet, folds_on_every_printer_in_signatures_of_any_size)
{
    scratch_folder folder;
    for (const int page_count : {1, 13, 43, 64, 100}) {
        const numbered_document document = numbered(folder, page_count);
        for (const int sheets : {0, 1, 4, 5}) {
            const std::vector<std::string> more =
                sheets == 0 ? std::vector<std::string>{} : std::vector<std::string>{"-l", std::to_string(sheets)};
            for (const printer_options& options : every_option_set(GetParam())) {
                const printing_run run = imposed(folder, document, options, more);
                expect_booklet_on_every_fitting_printer(run, options, {more, sheets, false, in_order(page_count)},
                                                        described(document, options, more));
            }
        }
    }
}

// The simulation tells every wrong choice: with any option that does not
// fit the printer, the stack is no booklet.
TEST_P(printed_booklet, comes_out_wrong_with_any_option_that_does_not_fit)
{
    scratch_folder folder;
    const numbered_document document = numbered(folder, 13);
    for (const printer_options& options : every_option_set(GetParam())) {
        const printing_run run = imposed(folder, document, options, {});
        for (const printer& device : every_printer(options.duplex)) {
            for (const habit user : every_habit(options.duplex)) {
                if (fits(device, user, options)) {
                    continue;
                }
                const booklet_reading read = printed(device, user, options, run, {{}, 0, false, in_order(13)});
                EXPECT_FALSE(read.all_upright && read.pages == in_order(13))
                    << device.name() << ", " << habit_name(user) << ", " << options.name();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(kinds, printed_booklet, ::testing::Values(false, true), printing_kind);

// The back cover, the right-to-left booklet and the page list on every
// printer, also together and in signatures.
TEST(printed_booklet, keeps_the_back_cover_opens_from_the_right_and_takes_the_pages_listed)
{
    scratch_folder folder;
    const numbered_document document = numbered(folder, 10);
    for (const booklet_case& c : {
             booklet_case{{"--rueckseite"}, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10}},
             booklet_case{{"--rechts-nach-links"}, 0, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}},
             booklet_case{{"--seiten=3-5,z,1"}, 0, false, {3, 4, 5, 10, 1, 0, 0, 0}},
             booklet_case{{"--vorsatz=1", "--rueckseite"}, 0, false, {1, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 10}},
             booklet_case{{"--seiten=2-z", "--rueckseite", "--rechts-nach-links", "-l", "1"},
                          1,
                          true,
                          {2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10}},
         }) {
        for (const bool duplex : {false, true}) {
            for (const printer_options& options : every_option_set(duplex)) {
                const printing_run run = imposed(folder, document, options, c.options);
                expect_booklet_on_every_fitting_printer(run, options, c, described(document, options, c.options));
            }
        }
    }
}

// The pages 1 to N, then blank ones up to a multiple of 4, or before the
// last page with --rueckseite.
std::vector<int> with_back_cover(int page_count)
{
    std::vector<int> pages = in_order(page_count - 1);
    pages.resize(static_cast<std::size_t>(booklet_size_for(page_count)) - 1, 0);
    pages.push_back(page_count);
    return pages;
}

// Cut and stack on every printer: the stack, or each stack of -l N, cut
// through in the middle and its halves laid together, reads page 1 to the
// end, for one page, a full stack, one page more and several stacks.
TEST(printed_booklet, cut_and_stacked_reads_in_order_on_every_printer)
{
    scratch_folder folder;
    for (const auto& [page_count, sheets] :
         {std::pair{1, 0}, std::pair{8, 2}, std::pair{9, 2}, std::pair{30, 3}, std::pair{13, 0}}) {
        const numbered_document document = numbered(folder, page_count);
        std::vector<std::string> stacks{"--schneiden"};
        if (sheets != 0) {
            stacks.insert(stacks.end(), {"-l", std::to_string(sheets)});
        }
        for (const auto& [more, right_to_left, wanted] : {
                 std::tuple{std::vector<std::string>{}, false, in_order(page_count)},
                 std::tuple{std::vector<std::string>{"--rechts-nach-links"}, true, in_order(page_count)},
                 std::tuple{std::vector<std::string>{"--rueckseite"}, false, with_back_cover(page_count)},
             }) {
            // A blank title page cannot be laid on top as the steps say.
            if (wanted.front() == 0) {
                continue;
            }
            std::vector<std::string> options = stacks;
            options.insert(options.end(), more.begin(), more.end());
            for (const bool duplex : {false, true}) {
                for (const printer_options& printer_set : every_option_set(duplex)) {
                    const printing_run run = imposed(folder, document, printer_set, options);
                    expect_booklet_on_every_fitting_printer(run, printer_set,
                                                            {options, sheets, right_to_left, wanted},
                                                            described(document, printer_set, options));
                }
            }
        }
    }
}

// The pages 1 to N, then blank ones up to a multiple of 8, or before the
// last page with --rueckseite.
std::vector<int> in_zines(int page_count, bool back_cover_last)
{
    constexpr int zine_pages = 8;
    const auto size = static_cast<std::size_t>((page_count + zine_pages - 1) / zine_pages * zine_pages);
    std::vector<int> pages = in_order(back_cover_last ? page_count - 1 : page_count);
    pages.resize(back_cover_last ? size - 1 : size, 0);
    if (back_cover_last) {
        pages.push_back(page_count);
    }
    return pages;
}

// Zines on every printer, whatever of -d, -w, -r and --unten-zuerst is
// given: each sheet, printed on one side, folded, cut and pushed together
// as the steps say, reads its eight pages in order, every page upright,
// the zines from the top of the stack, for one page, a full zine, one page
// more and several.
TEST(printed_booklet, zines_read_in_order_on_every_printer)
{
    scratch_folder folder;
    for (const int page_count : {1, 8, 9, 20}) {
        const numbered_document document = numbered(folder, page_count);
        for (const auto& [more, right_to_left, back_cover_last] : {
                 std::tuple{std::vector<std::string>{}, false, false},
                 std::tuple{std::vector<std::string>{"--rechts-nach-links"}, true, false},
                 std::tuple{std::vector<std::string>{"--rueckseite"}, false, true},
             }) {
            const std::vector<int> wanted = in_zines(page_count, back_cover_last);
            if (wanted.front() == 0) {
                continue; // a blank title page cannot be laid on top
            }
            for (const bool duplex : {false, true}) {
                for (const printer_options& options : every_option_set(duplex)) {
                    const printing_run run = imposed_zines(folder.path("zine"), document.path, document.shown,
                                                           options, more);
                    for (const printer& device : every_printer(duplex)) {
                        // Only the way the sheets land decides where the first zine lies.
                        if (options.printed_side_up != device.lands_printed_side_up) {
                            continue;
                        }
                        const physical_stack finished =
                            print_as_the_steps_say(device, habit::as_told, options, run, run.files.front().size())
                                .finished;
                        const booklet_reading read = read_zines(finished, run.steps, wanted.front(), right_to_left);
                        const std::string where =
                            device.name() + ", " + described(document, options, more) + " --zine";
                        EXPECT_TRUE(read.all_upright) << where << ": not every page stands upright";
                        EXPECT_EQ(read.pages, wanted) << where;
                    }
                }
            }
        }
    }
}

// The pages from `first` to `last`, then `blanks` blank ones.
std::vector<int> run_of(int first, int last, int blanks = 0)
{
    std::vector<int> pages;
    for (int page = first; page <= last; ++page) {
        pages.push_back(page);
    }
    pages.resize(pages.size() + static_cast<std::size_t>(blanks), 0);
    return pages;
}

std::vector<int> joined(std::vector<int> pages, const std::vector<int>& more)
{
    pages.insert(pages.end(), more.begin(), more.end());
    return pages;
}

// -l auto with 43 pages, 11 sheets: signatures of 4 or 6 need one sheet
// more, of 5 four more, so 2 of 6 sheets (the larger of the two), 48 pages.
// With the back cover and an end leaf 44 + 4 pages make 12 sheets, whole
// signatures of 4 or of 6 sheets: 2 of 6, the leaves after page 1 and after
// page 42.
TEST(printed_booklet, fills_the_signatures_that_l_auto_chooses_around_the_end_leaves)
{
    scratch_folder folder;
    const numbered_document document = numbered(folder, 43);
    for (const booklet_case& c : {
             booklet_case{{"-l", "auto"}, 6, false, run_of(1, 43, 5)},
             booklet_case{{"-l", "auto", "--vorsatz=1", "--rueckseite"},
                          6,
                          false,
                          joined(joined({1, 0, 0}, run_of(2, 42, 3)), {43})},
         }) {
        for (const bool duplex : {false, true}) {
            for (const printer_options& options : every_option_set(duplex)) {
                const printing_run run = imposed(folder, document, options, c.options);
                expect_booklet_on_every_fitting_printer(run, options, c, described(document, options, c.options));
            }
        }
    }
}

// A cover apart: the booklet holds the document's pages only, and the
// cover's own files, printed and laid as their steps say, fold into its
// outside front, inside front, inside back and outside back, the pages the
// cover does not have blank.
TEST(printed_booklet, with_a_cover_apart_prints_the_cover_on_a_sheet_of_its_own)
{
    scratch_folder folder;
    const numbered_document document = numbered(folder, 10);
    for (const int cover_pages : {1, 3, 4}) {
        const numbered_document cover = numbered(folder, cover_pages);
        const std::vector<int> cover_wanted = run_of(1, cover_pages, 4 - cover_pages);
        for (const bool duplex : {false, true}) {
            for (const printer_options& options : every_option_set(duplex)) {
                const std::vector<std::string> more = {"--rechts-nach-links", "--umschlag", cover.path};
                printing_run run = imposed(folder, document, options, more);
                const std::size_t cover_steps = run.steps.find("\nUmschlag ");
                ASSERT_NE(cover_steps, std::string::npos) << run.steps;
                printing_run cover_run{{}, run.steps.substr(cover_steps)};
                run.steps.resize(cover_steps);
                for (const std::string& name : output_names(folder.path("heft-umschlag"), options.arguments())) {
                    cover_run.files.emplace_back();
                    for (const side_reading& side : read_sides(name, cover.shown)) {
                        cover_run.files.back().push_back({side, {}});
                    }
                }
                const std::string how = described(cover, options, more);
                expect_booklet_on_every_fitting_printer(run, options, {more, 0, true, in_order(10)}, how);
                expect_booklet_on_every_fitting_printer(cover_run, options, {more, 0, true, cover_wanted}, how);
            }
        }
    }
}

// Sheets folded two, three or four times, on every printer: each folded as
// the steps say, cut open where they say and laid into signatures, the
// book reads page 1 to the end, every page upright, with the blank pages
// the steps name. Page counts: one page, a full sheet, one page more, and
// several signatures of nested sheets; and a page list.
struct folding_case {
    const char* folding;
    int pages_per_sheet;
};

class printed_folded_sheets : public ::testing::TestWithParam<folding_case> {};

// The blank pages the steps name: "Leer bleiben die Seiten 11 bis 16",
// "... 10 und 11; ...", "Leer bleibt die Seite 4", "Leer bleiben ausserdem
// ..." after the end leaves.
std::vector<int> blanks_stated(const std::string& steps)
{
    static const std::regex line(R"(Leer bleib(?:t|en)(?: ausserdem)? die Seiten? ([0-9, undbis]+))");
    std::smatch found;
    if (!std::regex_search(steps, found, line)) {
        return {};
    }
    const std::string listed = found[1];
    std::vector<int> numbers;
    static const std::regex number(R"(\d+)");
    for (auto match = std::sregex_iterator(listed.begin(), listed.end(), number); match != std::sregex_iterator();
         ++match) {
        numbers.push_back(std::stoi(match->str()));
    }
    if (listed.find(" bis ") != std::string::npos) {
        std::vector<int> range;
        for (int page = numbers.front(); page <= numbers.back(); ++page) {
            range.push_back(page);
        }
        return range;
    }
    return numbers;
}

TEST_P(printed_folded_sheets, read_in_order_on_every_printer)
{
    const folding_case& folding = GetParam();
    const int full = folding.pages_per_sheet;
    scratch_folder folder;
    struct count_case {
        int page_count;
        std::vector<std::string> more;
        bool right_to_left;
        int first_page = 1; // of the document in the booklet, as --seiten chooses
        int end_leaves = 0; // as --vorsatz gives them
    };
    for (const count_case& c : {
             count_case{1, {}, false},
             count_case{full, {"--rechts-nach-links"}, true},
             count_case{full + 1, {"--rueckseite"}, false},
             count_case{3 * full + 3, {"-l", "2", "--rueckseite", "--rechts-nach-links"}, true},
             count_case{full + 2, {"--seiten=2-z", "--versatz=1"}, false, 2},
             count_case{full + 1, {"--vorsatz=1", "--rueckseite"}, false, 1, 1},
         }) {
        const numbered_document document = numbered(folder, c.page_count);
        std::vector<std::string> more = c.more;
        more.push_back(std::string("--falzung=") + folding.folding);
        // The cover, the front leaves, the document's pages, the back
        // leaves, then blank pages to the end of the last sheet, with
        // --rueckseite before the document's last page.
        const int selected = c.page_count - c.first_page + 1;
        const int leaf_pages = 2 * c.end_leaves;
        const int blank = (selected + 2 * leaf_pages + full - 1) / full * full - selected - 2 * leaf_pages;
        std::vector<int> wanted = run_of(c.first_page, c.first_page + selected - 1);
        const bool back_cover = has(more, "--rueckseite") && selected > 1;
        wanted.insert(wanted.end() - (back_cover ? 1 : 0), static_cast<std::size_t>(leaf_pages + blank), 0);
        wanted.insert(wanted.begin() + 1, static_cast<std::size_t>(leaf_pages), 0);
        std::vector<int> blanks_named;
        const int blanks_from = 1 + 2 * leaf_pages + selected - (back_cover ? 1 : 0);
        for (int page = blanks_from; page < blanks_from + blank; ++page) {
            blanks_named.push_back(page);
        }
        for (const bool duplex : {false, true}) {
            for (const printer_options& options : every_option_set(duplex)) {
                const printing_run run = imposed(folder, document, options, more);
                const std::string how = described(document, options, more);
                EXPECT_EQ(blanks_stated(run.steps), blanks_named) << how << "\n" << run.steps;
                for (const printer& device : every_printer(options.duplex)) {
                    for (const habit user : every_habit(options.duplex)) {
                        if (!fits(device, user, options)) {
                            continue;
                        }
                        const booklet_reading read =
                            printed(device, user, options, run, {more, 0, c.right_to_left, wanted});
                        const std::string where = device.name() + ", " + habit_name(user) + ", " + how;
                        EXPECT_EQ(read.trouble, "") << where;
                        EXPECT_TRUE(read.all_upright) << where << ": not every page stands upright";
                        EXPECT_EQ(read.pages, wanted) << where;
                    }
                }
            }
        }
    }
}

// Several documents make one booklet, their pages numbered on (5, 4 and 2
// pages: "Seite 1" to "Seite 11"): each page once, in order, the page list
// counting across them; with --neue-seite-rechts a blank page where a
// document would begin on a left-hand, even page.
TEST(printed_booklet, of_several_documents_holds_each_page_once_in_order)
{
    scratch_folder folder;
    std::vector<std::string> documents;
    std::vector<shown_page> shown;
    int numbers_before = 0;
    for (const int page_count : {5, 4, 2}) {
        document_options numbered_on;
        numbered_on.numbers_before = numbers_before;
        documents.push_back(folder.path("teil" + std::to_string(documents.size() + 1) + ".pdf"));
        make_document(documents.back(), page_count, numbered_on);
        const std::vector<shown_page> of_document = read_pdf(documents.back());
        shown.insert(shown.end(), of_document.begin(), of_document.end());
        numbers_before += page_count;
    }
    for (const booklet_case& c : {
             booklet_case{{}, 0, false, run_of(1, 11, 1)},
             booklet_case{{"--neue-seite-rechts"}, 0, false, joined(run_of(1, 5, 1), run_of(6, 11))},
             booklet_case{{"--neue-seite-rechts", "--seiten=1-2,7-z", "-l", "1"}, 1, false, {1, 2, 7, 8, 9, 0, 10, 11}},
         }) {
        std::vector<std::string> more = c.options;
        more.insert(more.end(), documents.begin(), documents.end() - 1);
        for (const bool duplex : {false, true}) {
            for (const printer_options& options : every_option_set(duplex)) {
                const printing_run run = imposed_files(folder.path("heft"), documents.back(), shown, options, more);
                expect_booklet_on_every_fitting_printer(run, options, c, options.name());
            }
        }
    }
}

// Folded more than once, too, any option that does not fit the printer
// gives no book that reads right.
TEST(printed_folded_sheets, come_out_wrong_with_any_option_that_does_not_fit)
{
    scratch_folder folder;
    const numbered_document document = numbered(folder, 13);
    std::vector<int> wanted = in_order(13);
    wanted.resize(16, 0);
    for (const bool duplex : {false, true}) {
        for (const printer_options& options : every_option_set(duplex)) {
            const printing_run run = imposed(folder, document, options, {"--falzung=quart"});
            for (const printer& device : every_printer(options.duplex)) {
                for (const habit user : every_habit(options.duplex)) {
                    if (fits(device, user, options)) {
                        continue;
                    }
                    const booklet_reading read = printed(device, user, options, run, {{}, 0, false, wanted});
                    EXPECT_FALSE(read.trouble.empty() && read.all_upright && read.pages == wanted)
                        << device.name() << ", " << habit_name(user) << ", " << options.name();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(foldings, printed_folded_sheets,
                         ::testing::Values(folding_case{"quart", 8}, folding_case{"oktav", 16},
                                           folding_case{"sedez", 32}),
                         [](const ::testing::TestParamInfo<folding_case>& named) { return named.param.folding; });

} // namespace
} // namespace bogenlauf::testing
