// The steps on standard output: the document's counts and blank pages,
// the files in the order they are printed, and the way the second sides go
// through the printer for the options given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "test_document.hpp"

namespace bogenlauf::testing {
namespace {

struct summary_case {
    int page_count;
    const char* counts;
    const char* blanks;
};

TEST(printing_steps, name_the_counts_and_every_blank_page)
{
    scratch_folder folder;
    for (const summary_case& c : {
             summary_case{1, "1 Seite, ein Heft mit 4 Seiten auf 1 Bogen A4 quer.", "Leer bleiben die Seiten 2, 3 und 4."},
             summary_case{3, "3 Seiten, ein Heft mit 4 Seiten auf 1 Bogen A4 quer.", "Leer bleibt die Seite 4."},
             summary_case{8, "8 Seiten, ein Heft mit 8 Seiten auf 2 Bogen A4 quer.", "Keine Seite bleibt leer."},
             summary_case{10, "10 Seiten, ein Heft mit 12 Seiten auf 3 Bogen A4 quer.", "Leer bleiben die Seiten 11 und 12."},
         }) {
        const std::string document = folder.path("doc.pdf");
        make_document(document, c.page_count);
        const program_result run = run_bogenlauf_pdf({document});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(document + ": " + c.counts + "\n" + c.blanks + "\n", 0), 0U) << run.out;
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
             steps_case{{}, {"1. ", first.c_str(), "als Ganzes umdrehen", "um die kurze Kante", "3. ", second.c_str(),
                             "mit -r neu erzeugen"}},
             steps_case{{"-r"}, {"als Ganzes umdrehen", "um die lange Kante", second.c_str(), "ohne -r neu erzeugen"}},
             steps_case{{"-w"}, {first.c_str(), "mit der bedruckten Seite nach unten\n   zurueck", "um die kurze Kante",
                                 second.c_str()}},
             steps_case{{"-d"}, {duplex.c_str(), "beidseitig, an der kurzen Kante wenden", "mit -r neu erzeugen"}},
             steps_case{{"-d", "-r"}, {duplex.c_str(), "beidseitig, an der langen Kante wenden", "ohne -r neu erzeugen"}},
             steps_case{{"-b", "A3"}, {"auf 2 Bogen A3 quer."}},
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

} // namespace
} // namespace bogenlauf::testing
