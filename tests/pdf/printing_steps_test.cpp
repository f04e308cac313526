// The steps on standard output: the document's counts and blank pages,
// the files in the order they are printed, the way the second sides go
// through the printer for the options given, the signatures, and the test
// print's steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "test_document.hpp"

namespace bogenlauf::testing {
namespace {

// The run of bogenlauf-pdf with the options on a document of that many
// pages, doc.pdf in the folder.
program_result run_on_pages(const scratch_folder& folder, int page_count, const std::vector<std::string>& options)
{
    const std::string document = folder.path("doc.pdf");
    make_document(document, page_count);
    std::vector<std::string> arguments = options;
    arguments.push_back(document);
    return run_bogenlauf_pdf(arguments);
}

struct summary_case {
    int page_count;
    std::vector<std::string> options;
    const char* counts;
    const char* blanks;
};

TEST(printing_steps, name_the_counts_and_every_blank_page)
{
    scratch_folder folder;
    for (const summary_case& c : {
             summary_case{1, {}, "1 Seite, ein Heft mit 4 Seiten auf 1 Bogen A4 quer.", "Leer bleiben die Seiten 2, 3 und 4."},
             summary_case{3, {}, "3 Seiten, ein Heft mit 4 Seiten auf 1 Bogen A4 quer.", "Leer bleibt die Seite 4."},
             summary_case{8, {}, "8 Seiten, ein Heft mit 8 Seiten auf 2 Bogen A4 quer.", "Keine Seite bleibt leer."},
             summary_case{10, {}, "10 Seiten, ein Heft mit 12 Seiten auf 3 Bogen A4 quer.", "Leer bleiben die Seiten 11 und 12."},
             summary_case{10, {"--rueckseite"}, "10 Seiten, ein Heft mit 12 Seiten auf 3 Bogen A4 quer.",
                          "Leer bleiben die Seiten 10 und 11; die letzte Seite bleibt die Rueckseite, Seite 12."},
             summary_case{10, {"--seiten=2-4"}, "10 Seiten, davon 3 gewaehlt (2-4), ein Heft mit 4 Seiten auf 1 Bogen A4 quer.",
                          "Leer bleibt die Seite 4."},
         }) {
        const program_result run = run_on_pages(folder, c.page_count, c.options);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(folder.path("doc.pdf") + ": " + c.counts + "\n" + c.blanks + "\n", 0), 0U) << run.out;
    }
}

struct steps_case {
    std::vector<std::string> options;
    std::vector<const char*> in_order; // each after the one before
};

TEST(printing_steps, give_the_files_and_the_second_sides_for_the_options)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 5);
    const std::string first = folder.path("doc-heft-1.pdf");
    const std::string second = folder.path("doc-heft-2.pdf");
    const std::string duplex = folder.path("doc-heft.pdf");
    for (const steps_case& c : {
             steps_case{{}, {"bedruckt nach unten ablegen; sonst mit --bedruckt-oben", "1. ", first.c_str(),
                             "als Ganzes umdrehen", "um die kurze Kante", "3. ", second.c_str(),
                             "4. Den Stapel in der Mitte falten", "mit -r neu erzeugen", "--testdruck"}},
             steps_case{{"-r"}, {"als Ganzes umdrehen", "um die lange Kante", second.c_str(), "ohne -r neu erzeugen"}},
             steps_case{{"-w"}, {first.c_str(), "mit der bedruckten Seite nach unten\n   zurueck", "um die kurze Kante",
                                 second.c_str()}},
             steps_case{{"--bedruckt-oben"}, {"bedruckt nach oben ablegen; sonst ohne --bedruckt-oben",
                                              "so, wie er liegt (bedruckte Seite oben", second.c_str(),
                                              "4. Den Stapel umdrehen, so dass die Titelseite oben liegt"}},
             steps_case{{"-w", "--bedruckt-oben"}, {"als Ganzes umdrehen (bedruckte Seite\n   unten)", second.c_str(),
                                                    "4. Den Stapel umdrehen, so dass die Titelseite oben liegt"}},
             steps_case{{"-d"}, {"bedruckt nach unten ablegen; sonst mit --bedruckt-oben", duplex.c_str(),
                                 "beidseitig, an der kurzen Kante wenden",
                                 "2. Den Stapel umdrehen, so dass die Titelseite oben liegt", "mit -r neu erzeugen"}},
             steps_case{{"-d", "-r", "--bedruckt-oben"}, {"bedruckt nach oben ablegen; sonst ohne --bedruckt-oben",
                                                          duplex.c_str(), "beidseitig, an der langen Kante wenden",
                                                          "2. Den Stapel in der Mitte falten", "ohne -r neu erzeugen"}},
             steps_case{{"-b", "A3"}, {"auf 2 Bogen A3 quer."}},
             steps_case{{"--rechts-nach-links"}, {"Das Heft wird von rechts nach links geblaettert."}},
         }) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(document);
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        std::size_t at = 0;
        for (const char* step : c.in_order) {
            at = run.out.find(step, at);
            ASSERT_NE(at, std::string::npos) << "\"" << step << "\" missing or out of order in:\n" << run.out;
        }
    }
}

TEST(printing_steps, of_a_one_page_document_leave_out_the_blank_inside_sides)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 1);
    const std::string second = folder.path("doc-heft-2.pdf");
    const program_result run = run_bogenlauf_pdf({document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("\nEinseitig drucken, in einem Durchgang:\n1. " + folder.path("doc-heft-1.pdf") +
                           "\n   drucken: "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n2. " + second + "\n   ist leer, wie alle Innenseiten, und braucht nicht gedruckt zu "
                                               "werden.\n3. Den Stapel in der Mitte falten"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("umdrehen"), std::string::npos) << run.out;
    for (const shown_page& side : read_pdf(second)) {
        EXPECT_TRUE(side.words.empty());
    }

    const program_result duplex = run_bogenlauf_pdf({"-d", document});
    EXPECT_NE(duplex.out.find("1. " + folder.path("doc-heft.pdf") + "\n   drucken: beidseitig"), std::string::npos)
        << duplex.out;
}

struct signature_case {
    int page_count;
    std::vector<std::string> options;
    std::vector<std::string> in_order; // each after the one before
    bool suggests_signatures;
};

// Each signature with its sheets and pages, and the hint that a thick
// single stack folds badly.
TEST(printing_steps, say_where_each_signature_starts)
{
    scratch_folder folder;
    const char* const hint = "laesst sich schlecht falten; besser sind Lagen zu je\n5 Bogen: die Dateien mit -l 5 neu erzeugen.";
    for (const signature_case& c : {
             signature_case{43, {"-l", "4"},
                            {"4. Den Stapel von oben her in 3 Lagen teilen:\n",
                             "   Lage 1: Bogen 1 bis 4, Seiten 1 bis 16\n", "   Lage 2: Bogen 5 bis 8, Seiten 17 bis 32\n",
                             "   Lage 3: Bogen 9 bis 11, Seiten 33 bis 44\n", "Jede Lage fuer sich in der Mitte falten"},
                            false},
             signature_case{9, {"-d", "--bogen-je-lage=1"},
                            {"2. Den Stapel umdrehen, so dass die Titelseite oben liegt, und\n   von oben her in 3 Lagen",
                             "   Lage 3: Bogen 3, Seiten 9 bis 12\n"},
                            false},
             signature_case{80, {}, {"4. Den Stapel in der Mitte falten"}, false},
             signature_case{84, {}, {"Ein Stapel von 21 Bogen "}, true},
             signature_case{84, {"-l", "30"}, {"4. Den Stapel in der Mitte falten"}, false},
         }) {
        const program_result run = run_on_pages(folder, c.page_count, c.options);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        std::size_t at = 0;
        for (const std::string& step : c.in_order) {
            at = run.out.find(step, at);
            ASSERT_NE(at, std::string::npos) << "\"" << step << "\" missing or out of order in:\n" << run.out;
        }
        EXPECT_EQ(run.out.find(hint) != std::string::npos, c.suggests_signatures) << run.out;
    }
}

// The test print needs no document and tells how to read it.
TEST(printing_steps, of_the_test_print_end_with_how_to_read_it)
{
    scratch_folder folder;
    for (const bool duplex : {false, true}) {
        std::vector<std::string> arguments = {"--testdruck", "-o", folder.path("test")};
        if (duplex) {
            arguments.emplace_back("-d");
        }
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("Testdruck: 2 Bogen A4 quer, zu drucken wie ein Heft mit denselben Optionen.\n", 0), 0U)
            << run.out;
        for (const std::string& name : output_names(folder.path("test"), arguments)) {
            EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
        }
        EXPECT_NE(run.out.find("Den obersten Bogen aus der Ablage nehmen, ohne ihn zu wenden."), std::string::npos);
        EXPECT_EQ(run.out.find("Ist eine seiner Seiten leer") != std::string::npos, !duplex) << run.out;
        EXPECT_NE(run.out.find("TESTDRUCK oben aufrecht steht"), std::string::npos);
    }
}

} // namespace
} // namespace bogenlauf::testing
