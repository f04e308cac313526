// The preview of the folded booklet, read with poppler: its pages show the
// document's pages in reading order, upright, for every printer's options
// and every layout, each labelled with its sheet; it is made of the files as
// written, so that two sides swapped in a file show as swapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "imposer/booklet_maker.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/booklet_preview.hpp"
#include "imposer/in_memory.hpp"
#include "imposer/page_selection.hpp"
#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "printer_simulation.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

struct preview_page {
    int page = 0; // the document page shown, 0 for a blank one
    bool upright = true;
    std::string label;
};

// What each page of the preview after the steps shows: the number of
// "Seite N", which way it reads, and the line below the page that names
// its sheet, or the cover.
std::vector<preview_page> read_preview(const std::string& path)
{
    std::vector<preview_page> read;
    const std::vector<shown_page> pages = read_pdf(path);
    for (std::size_t at = 1; at < pages.size(); ++at) {
        const shown_page& shown = pages[at];
        preview_page& page = read.emplace_back();
        for (const text_line& line : lines_of(shown)) {
            if (line.words.size() == 2 && line.words[0] == "Seite") {
                page.page = std::stoi(line.words[1]);
                page.upright = line.orientation == turn::upright;
            } else if (!line.words.empty() && (line.words[0] == "Bogen" || line.words[0] == "Umschlag,")) {
                for (const std::string& each : line.words) {
                    page.label += (page.label.empty() ? "" : " ") + each;
                }
            }
        }
    }
    return read;
}

std::vector<int> pages_of(const std::vector<preview_page>& preview)
{
    std::vector<int> pages;
    for (const preview_page& page : preview) {
        pages.push_back(page.page);
    }
    return pages;
}

bool all_upright(const std::vector<preview_page>& preview)
{
    for (const preview_page& page : preview) {
        if (!page.upright) {
            return false;
        }
    }
    return true;
}

struct layout_case {
    std::vector<std::string> options;
    std::vector<int> wanted; // the document pages in reading order, 0 for a blank page
};

TEST(preview, reads_in_order_and_upright_with_every_printer_option_and_layout)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 10);
    const std::vector<int> ten_pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0};
    for (const layout_case& c : {
             layout_case{{}, ten_pages},
             layout_case{{"-l", "1"}, ten_pages},
             layout_case{{"--rueckseite"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10}},
             layout_case{{"--rechts-nach-links"}, ten_pages},
             layout_case{{"--seiten=3-5,z,1"}, {3, 4, 5, 10, 1, 0, 0, 0}},
             layout_case{{"--versatz=3", "-b", "A3"}, ten_pages},
             layout_case{{"--seiten=2-z", "--rueckseite", "--rechts-nach-links", "-l", "1"},
                         {2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10}},
             layout_case{{"--schneiden", "-l", "2"}, ten_pages},
             layout_case{{"--zine", "--rechts-nach-links"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}},
         }) {
        for (const bool duplex : {false, true}) {
            for (const printer_options& printer : every_option_set(duplex)) {
                std::vector<std::string> arguments = printer.arguments();
                arguments.insert(arguments.end(), c.options.begin(), c.options.end());
                const std::string how = printer.name() + " " + ::testing::PrintToString(c.options);
                arguments.insert(arguments.end(), {"--vorschau", document});
                const program_result run = run_bogenlauf_pdf(arguments);
                ASSERT_EQ(run.exit_status, 0) << how << ": " << run.err;
                const std::vector<preview_page> preview = read_preview(folder.path("doc-vorschau.pdf"));
                EXPECT_EQ(pages_of(preview), c.wanted) << how;
                EXPECT_TRUE(all_upright(preview)) << how;
            }
        }
    }
}

// Where each phrase stands on the page of the steps, as the left edge of
// the line that holds it; -1 where none does.
std::vector<double> where_said(const shown_page& page, const std::vector<std::string>& phrases)
{
    std::map<int, std::pair<double, std::string>> lines;
    for (const word& each : page.words) {
        auto& [left, text] = lines.try_emplace(each.line, each.bounds.x_min, "").first->second;
        left = std::min(left, each.bounds.x_min);
        text += (text.empty() ? "" : " ") + each.text;
    }
    std::vector<double> found;
    for (const std::string& phrase : phrases) {
        double left = -1;
        for (const auto& [line, read] : lines) {
            if (read.second.find(phrase) != std::string::npos) {
                left = read.first;
            }
        }
        found.push_back(left);
    }
    return found;
}

struct steps_case {
    std::vector<std::string> options;
    std::vector<std::string> phrases; // one of each step's, in the order of the steps
};

// The first page draws the steps side by side, each saying what it shows.
TEST(preview, draws_the_steps_in_their_order_first)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 6);
    for (const steps_case& c : {
             steps_case{{}, {"doc-heft-1.pdf drucken", "bedruckte Seite oben", "doc-heft-2.pdf drucken", "Mitte falten"}},
             steps_case{{"-w", "-l", "1"},
                        {"doc-heft-1.pdf drucken", "bedruckte Seite unten", "doc-heft-2.pdf drucken", "2 Lagen"}},
             steps_case{{"-d", "-r"}, {"an der langen Kante", "Mitte falten"}},
         }) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--vorschau", document});
        ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0);
        const std::vector<double> found = where_said(read_pdf(folder.path("doc-vorschau.pdf")).at(0), c.phrases);
        for (std::size_t at = 0; at < found.size(); ++at) {
            EXPECT_GE(found[at], 0) << c.phrases[at];
            if (at > 0) {
                EXPECT_GT(found[at], found[at - 1]) << c.phrases[at];
            }
        }
    }
}

TEST(preview, labels_each_page_with_its_sheet_side_and_signature)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 8);
    const program_result run = run_bogenlauf_pdf({"-l", "1", "--vorschau", document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::vector<std::string> labels;
    for (const preview_page& page : read_preview(folder.path("doc-vorschau.pdf"))) {
        labels.push_back(page.label);
    }
    const std::string sheet_1 = "Bogen 1, au\xc3\x9f" "en; Lage 1";
    const std::string sheet_2 = "Bogen 2, au\xc3\x9f" "en; Lage 2";
    EXPECT_EQ(labels, (std::vector<std::string>{sheet_1, "Bogen 1, innen; Lage 1", "Bogen 1, innen; Lage 1", sheet_1,
                                                sheet_2, "Bogen 2, innen; Lage 2", "Bogen 2, innen; Lage 2", sheet_2}));
}

// The files with and without the preview are the same, byte for byte, and
// it goes where -o sends them, under the document's name.
TEST(preview, leaves_the_booklet_as_it_is_and_follows_the_prefix)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 6);
    ASSERT_EQ(run_bogenlauf_pdf({"-o", folder.path("ohne"), document}).exit_status, 0);
    const program_result run = run_bogenlauf_pdf({"--vorschau", "-o", folder.path("mit"), document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(folder.contents(),
              (std::vector<std::string>{"doc.pdf", "mit-1.pdf", "mit-2.pdf", "mit-vorschau.pdf", "ohne-1.pdf",
                                        "ohne-2.pdf"}));
    for (const char* pass : {"-1.pdf", "-2.pdf"}) {
        EXPECT_EQ(read_file(folder.path(std::string("mit") + pass)), read_file(folder.path(std::string("ohne") + pass)))
            << pass;
    }
}

// Two sides of the first file change places before the preview is made:
// the pages on them show each other's document pages.
TEST(preview, shows_sides_swapped_in_a_written_file)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 8);
    const std::string document_bytes = read_file(document);
    imposer::imposing_settings settings;
    settings.output_prefix = "heft";
    imposer::memory_sink written;
    const imposer::imposing_result made = imposer::make_booklet(
        "doc.pdf", std::make_shared<imposer::document_in_memory>(document_bytes), settings, written);
    ASSERT_TRUE(std::holds_alternative<imposer::imposed_booklet>(made));
    const std::string first_file = folder.path("heft-1.pdf");
    write_file(first_file, written.files().at(0).bytes);
    swap_pages(first_file, 1, 2);

    const imposer::booklet_plan plan =
        imposer::plan_booklet(settings, imposer::booklet_pages({1, 2, 3, 4, 5, 6, 7, 8}, false));
    settings.preview_name = "vorschau.pdf";
    imposer::memory_sink preview;
    imposer::write_preview(plan, nullptr, settings, "", {read_file(first_file), written.files().at(1).bytes}, preview);
    write_file(folder.path("vorschau.pdf"), preview.files().at(0).bytes);

    std::vector<int> wanted{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<imposer::planned_side>& sides = plan.outputs.at(0);
    for (std::size_t cell = 0; cell < sides.at(0).pages.size(); ++cell) {
        const imposer::planned_page& one = sides.at(0).pages.at(cell);
        const imposer::planned_page& other = sides.at(1).pages.at(cell);
        wanted.at(static_cast<std::size_t>(one.booklet_page - 1)) = other.document_page;
        wanted.at(static_cast<std::size_t>(other.booklet_page - 1)) = one.document_page;
    }
    const std::vector<preview_page> read = read_preview(folder.path("vorschau.pdf"));
    EXPECT_EQ(pages_of(read), wanted);
    EXPECT_TRUE(all_upright(read));
}

// A cover printed apart goes around the booklet in the preview, cut out of
// its own files, each of its pages labelled as the cover's.
TEST(preview, folds_a_cover_printed_apart_around_the_booklet)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 6);
    document_options cover_numbers;
    cover_numbers.numbers_before = 100;
    make_document(folder.path("umschlag.pdf"), 3, cover_numbers);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"-d", "-r"}, std::vector<std::string>{"--falzung=quart"}}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--vorschau", "--umschlag", folder.path("umschlag.pdf"), "-o",
                                           folder.path("heft"), document});
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const std::vector<preview_page> read = read_preview(folder.path("heft-vorschau.pdf"));
        EXPECT_EQ(pages_of(read), (std::vector<int>{101, 102, 1, 2, 3, 4, 5, 6, 0, 0, 103, 0})) << options.size();
        EXPECT_TRUE(all_upright(read));
        ASSERT_EQ(read.size(), 12U);
        for (const std::size_t at : {std::size_t{0}, std::size_t{11}}) {
            EXPECT_EQ(read[at].label, "Umschlag, außen") << at;
        }
        for (const std::size_t at : {std::size_t{1}, std::size_t{10}}) {
            EXPECT_EQ(read[at].label, "Umschlag, innen") << at;
        }
        EXPECT_EQ(read[2].label.rfind("Bogen 1, außen", 0), 0U) << read[2].label;
    }
}

// A layer the booklet hides stays hidden in the preview, on the sides of
// either file: the page is there twice, outside and inside.
TEST(preview, hides_the_layers_the_sheets_hide)
{
    scratch_folder folder;
    const std::string document = folder.path("ebenen.pdf");
    make_one_page_document(document, {"/OC /An BDC BT /Helv 20 Tf 40 420 Td (Sichtbar) Tj ET EMC\n"
                                      "/OC /Aus BDC BT /Helv 20 Tf 40 360 Td (Versteckt) Tj ET EMC\n",
                                      "/Properties << /An {An} /Aus {Aus} >>",
                                      {},
                                      "/OCProperties << /OCGs [{An} {Aus}] /D << /OFF [{Aus}] >> >>",
                                      {{"An", "<< /Type /OCG /Name (An) >>"}, {"Aus", "<< /Type /OCG /Name (Aus) >>"}}});
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, std::vector<std::string>{"-d"}}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--vorschau", "--seiten=1,1", "-o", folder.path("heft"), document});
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        std::map<std::string, int> seen;
        for (const shown_page& page : read_pdf(folder.path("heft-vorschau.pdf"))) {
            for (const word& shown : page.words) {
                ++seen[shown.text];
            }
        }
        EXPECT_EQ(seen["Sichtbar"], 2) << options.size();
        EXPECT_EQ(seen["Versteckt"], 0) << options.size();
    }
}

} // namespace
} // namespace bogenlauf::testing
