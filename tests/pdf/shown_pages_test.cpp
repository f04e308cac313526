// What a printout of the document shows of a page, its half of the sheet
// shows: pages with damaged boxes or content as well as they can be shown,
// with one warning line each; content in several streams; the annotations
// that are printed and only those; the title, author and subject.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

// Cuts the text at each newline and drops it. A newline at the very end starts no further line,
// and an empty text gives an empty list, so a run without warnings counts as 0 lines, not 1.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One damaged document together with the one its sheets are measured against. The numbers in
// `warned` stand in the order in which the warnings must come, because the test compares the two
// lists place by place. A page in `blank` is not expected to be warned of unless `warned` names it
// too.
struct shown_case {
    const char* what;
    int page_count;
    document_options given;
    document_options intact; // how the pages should come out
    std::vector<int> warned; // the pages named by a warning line each
    std::vector<int> blank;  // pages of which nothing can be shown
};

// GoogleTest finds this through the namespace of `shown_case`, so it has to stay beside the type.
// Without it a failing case would be printed as raw bytes instead of its description.
void PrintTo(const shown_case& c, std::ostream* os)
{
    *os << c.what;
}

class shown_pages : public ::testing::TestWithParam<shown_case> {};

// The sheets come from the damaged document, the words and sizes they are measured against from
// the intact one. A half passes if it shows the page's words where a page of the intact size,
// fitted and centred, would have them.
TEST_P(shown_pages, every_half_shows_its_page_as_the_intact_document_does)
{
    const shown_case& c = GetParam();
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, c.page_count, c.given);
    make_document(folder.path("intakt.pdf"), c.page_count, c.intact);

    const program_result run = run_bogenlauf_pdf({document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<std::string> warnings = lines_of(run.err);
    // The loop below uses the place of a warning as an index into `warned`, so a differing count
    // has to end the test here.
    ASSERT_EQ(warnings.size(), c.warned.size()) << run.err;
    for (std::size_t at = 0; at < warnings.size(); ++at) {
        const std::string start =
            "bogenlauf-pdf: " + document + ": Warnung: Seite " + std::to_string(c.warned[at]) + ": ";
        // Searching backwards from position 0 can match only at the beginning of the line. The
        // reason given after the page number is left open.
        EXPECT_EQ(warnings[at].rfind(start, 0), 0U) << warnings[at];
    }

    const std::vector<shown_page> intact = read_pdf(folder.path("intakt.pdf"));
    // The table is indexed by output file, then by side. `names` lists the files in the same
    // order, so one index serves both.
    const std::vector<std::vector<pages>> table = table_sides(booklet_size_for(c.page_count), {});
    const std::vector<std::string> names = output_names("doc-heft", {});
    for (std::size_t output = 0; output < names.size(); ++output) {
        // What can be read of a damaged stream is written anew, not copied with its damage.
        EXPECT_EQ(faults_found_reading(folder.path(names[output])), "") << names[output];
        const std::vector<side_reading> sides = read_sides(folder.path(names[output]), intact);
        // Ends the test before a surplus side could be looked up in the table beyond its last
        // entry.
        ASSERT_EQ(sides.size(), table[output].size());
        for (std::size_t at = 0; at < sides.size(); ++at) {
            const pages& listed = table[output][at];
            for (const auto& [half, wanted] : {std::pair{sides[at].left, listed.left},
                                               std::pair{sides[at].right, listed.right}}) {
                // The table can name pages past the document's end: with 5 pages, a wanted page 6
                // must leave its half empty, just as a page listed in `blank` must.
                const bool shown = wanted <= c.page_count &&
                                   std::find(c.blank.begin(), c.blank.end(), wanted) == c.blank.end();
                const std::string where = names[output] + " side " + std::to_string(at + 1) + ", page " +
                                          std::to_string(wanted);
                // `read_half` sets a page only if it finds a number, so 0 stands for a half on
                // which no page is shown.
                EXPECT_EQ(half.page, shown ? wanted : 0) << where;
                // The message is built only when the expectation fails, that is, when there is a
                // first stray word to take. On an empty list `front()` would be undefined.
                EXPECT_TRUE(half.stray_words.empty()) << where << ": stray " << half.stray_words.front();
                if (shown) {
                    EXPECT_TRUE(half.placed) << where << ": not fitted and centred, scale " << half.scale;
                    EXPECT_EQ(half.orientation, turn::upright) << where;
                }
            }
        }
    }
}

// A5 differs from the A4 expected where no page has a usable box. A page that wrongly fell back to
// A4 would therefore miss the fit or the middle in the cases that expect the first page's size.
const document_options a5_pages{{a5}, {}, {}};

// Each faulty page costs one warning but no page: `blank` is empty throughout, so the words must
// still appear, fitted by the size that replaces the damaged box.
INSTANTIATE_TEST_SUITE_P(boxes, shown_pages, ::testing::Values(
    shown_case{"page 2 without a media box: the first page's size", 5,
               {{a5}, {}, {}, {{2, box_fault::no_media_box}}}, a5_pages, {2}, {}},
    shown_case{"page 3 with a media box that is no rectangle", 5,
               {{a5}, {}, {}, {{3, box_fault::malformed_media_box}}}, a5_pages, {3}, {}},
    shown_case{"no page with a media box: A4", 2,
               {{a4}, {}, {}, {{1, box_fault::no_media_box}, {2, box_fault::malformed_media_box}}}, {}, {1, 2},
               {}},
    shown_case{"page 4 with a crop box wholly outside its media box", 5,
               {{a5}, {}, {}, {{4, box_fault::crop_box_outside}}}, a5_pages, {4}, {}}));

// Splitting a page into several streams is no damage and must stay silent. Broken streams are
// warned of, yet their page's words must still appear; only the unknown filter leaves a half
// blank. The long case also fixes the order of the warnings, by page number: 7, 61, 130, 239.
INSTANTIATE_TEST_SUITE_P(content, shown_pages, ::testing::Values(
    shown_case{"page 2 in three streams, split within its text objects", 5,
               {{a4}, {}, {}, {}, {{2, content_fault::several_streams}}}, {}, {}, {}},
    shown_case{"page 3 whose one stream breaks off after its words", 5,
               {{a4}, {}, {}, {}, {{3, content_fault::broken_off}}}, {}, {3}, {}},
    shown_case{"page 1 whose second stream cannot be decoded", 5,
               {{a4}, {}, {}, {}, {{1, content_fault::broken_second_stream}}}, {}, {1}, {}},
    shown_case{"page 5 with a filter no reader knows", 5,
               {{a4}, {}, {}, {}, {{5, content_fault::unknown_filter}}}, {}, {5}, {5}},
    // Enough pages that other threads decode some of them.
    shown_case{"broken streams among many pages, each page told", 240,
               {{a4}, {}, {}, {}, {{7, content_fault::broken_off}, {61, content_fault::broken_second_stream},
                                   {130, content_fault::unknown_filter}, {239, content_fault::broken_off}}},
               {}, {7, 61, 130, 239}, {130}},
    shown_case{"a broken stream and a wrong media box on one page: one line", 5,
               {{a4}, {}, {}, {{2, box_fault::no_media_box}}, {{2, content_fault::broken_off}}}, {}, {2}, {}}));

// The words of the annotations on the half that shows the annotated page.
std::vector<std::string> annotation_words_on(const shown_page& side, bool left_half)
{
    std::vector<std::string> found;
    for (const word& each : side.words) {
        const bool on_left = each.bounds.centre().x < side.width / 2;
        // Takes out what the page itself shows: its label, its mark and words made up of digits
        // alone. Whatever else is on the half counts as an annotation's.
        if (on_left == left_half && each.text != "Seite" && each.text != top_mark &&
            each.text.find_first_not_of("0123456789") != std::string::npos) {
            found.push_back(each.text);
        }
    }
    // Sorted, so that the comparison does not depend on the order in which the words are read from
    // the sheet, which a turned page can change.
    std::sort(found.begin(), found.end());
    return found;
}

// Pages 1 and 2 carry annotations, and page 2 is turned by 90 degrees as well. The lists must
// match exactly, so a word of an annotation that should stay out fails the test just as a missing
// one does.
TEST(annotations, a_filled_form_and_a_stamp_are_printed_and_the_others_left_out)
{
    scratch_folder folder;
    const std::string document = folder.path("formular.pdf");
    make_document(document, 4, {{a4}, {{2, 90}}, {}, {}, {}, {1, 2}});
    const program_result run = run_bogenlauf_pdf({document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::vector<std::string> printed = printed_annotation_words;
    std::sort(printed.begin(), printed.end());
    // The first pass shows pages 4 and 1, the second 2 and 3.
    const shown_page first = read_pdf(folder.path("formular-heft-1.pdf")).at(0);
    const shown_page second = read_pdf(folder.path("formular-heft-2.pdf")).at(0);
    EXPECT_EQ(annotation_words_on(first, false), printed) << "page 1";
    EXPECT_EQ(annotation_words_on(second, true), printed) << "page 2, turned";
    // The unannotated neighbours must stay empty, which also shows that no annotation has slipped
    // onto the other half of its sheet.
    EXPECT_EQ(annotation_words_on(first, true), std::vector<std::string>{}) << "page 4";
    EXPECT_EQ(annotation_words_on(second, false), std::vector<std::string>{}) << "page 3";
}

// From pdfinfo's lines "Title:          Gemeindebrief".
std::string information_entry(const std::string& path, const std::string& key)
{
    const program_result info = run_child({BOGENLAUF_PDFINFO, {"pdfinfo"}}, {path});
    for (const std::string& line : lines_of(info.out)) {
        // The colon belongs to the match, so that a longer key beginning alike is not taken for
        // this one.
        if (line.rfind(key + ":", 0) == 0) {
            // The search starts just behind the colon: for "Title" at position 6, past the blanks
            // that align the column, to the value at 16. It relies on the line having a value.
            return line.substr(line.find_first_not_of(' ', key.size() + 1));
        }
    }
    // A missing entry comes back empty and so fails against the filled ones the test expects.
    return "";
}

// The umlauts make sure that the entries survive as text beyond ASCII, not merely as plain
// letters.
TEST(document_information, each_file_keeps_the_title_author_and_subject)
{
    scratch_folder folder;
    const std::string document = folder.path("brief.pdf");
    document_options options;
    options.title = "Gemeindebrief März";
    options.author = "Gemeindebüro";
    options.subject = "Termine im Frühjahr";
    make_document(document, 5, options);
    // Both ways of printing are tried in one folder, first the two passes, then `-d`. `mode`
    // itself stays without the document's path, because `output_names` needs the bare options.
    for (const std::vector<std::string>& mode : {std::vector<std::string>{}, std::vector<std::string>{"-d"}}) {
        std::vector<std::string> arguments = mode;
        arguments.push_back(document);
        ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0);
        for (const std::string& name : output_names("brief-heft", mode)) {
            EXPECT_EQ(information_entry(folder.path(name), "Title"), options.title) << name;
            EXPECT_EQ(information_entry(folder.path(name), "Author"), options.author) << name;
            EXPECT_EQ(information_entry(folder.path(name), "Subject"), options.subject) << name;
        }
    }
}

} // namespace
} // namespace bogenlauf::testing
