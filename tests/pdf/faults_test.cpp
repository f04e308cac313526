// Bad documents, bad places to write and wrong command lines: a status, one
// German line naming the file and the reason, and the folder exactly as it
// was, with no temporary file left and nothing replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file of the folder with its bytes; folders show as empty.
std::map<std::string, std::string> snapshot(const scratch_folder& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.contents()) {
        struct stat status {};
        const bool readable_file = stat(folder.path(name).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                                   access(folder.path(name).c_str(), R_OK) == 0;
        files[name] = readable_file ? read_file(folder.path(name)) : "";
    }
    return files;
}

std::string booklet_document(const scratch_folder& folder, const std::string& name)
{
    make_document(folder.path(name), 5);
    return folder.path(name);
}

struct fault_case {
    const char* what;
    // Makes the files of the case and gives the arguments.
    std::vector<std::string> (*prepare)(const scratch_folder& folder);
    const char* named; // the file in the folder that the message names
    const char* reason;
    std::uint64_t file_size_limit = 0;
    bool denied_by_file_modes = false;
};

void PrintTo(const fault_case& c, std::ostream* os)
{
    *os << c.what;
}

class fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(fault, ends_with_status_2_one_line_and_the_folder_as_it_was)
{
    const fault_case& c = GetParam();
    scratch_folder folder;
    write_file(folder.path("doc-heft-1.pdf"), "an older booklet that must stay\n");
    const std::vector<std::string> arguments = c.prepare(folder);
    const std::map<std::string, std::string> before = snapshot(folder);

    const program_result run = run_bogenlauf_pdf(arguments, c.file_size_limit, c.denied_by_file_modes);
    if (run.exit_status == status_file_modes_not_binding) {
        GTEST_SKIP() << "running as root, and root's power over file modes cannot be given up here";
    }
    EXPECT_EQ(run.exit_status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string start = "bogenlauf-pdf: " + folder.path(c.named) + ": ";
    EXPECT_EQ(run.err.rfind(start, 0), 0U) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(snapshot(folder), before);
}

INSTANTIATE_TEST_SUITE_P(documents, fault, ::testing::Values(
    fault_case{"a missing document",
               [](const scratch_folder& folder) { return std::vector<std::string>{folder.path("doc.pdf")}; },
               "doc.pdf", "nicht vorhanden"},
    fault_case{"an unreadable document",
               [](const scratch_folder& folder) {
                   const std::string document = booklet_document(folder, "doc.pdf");
                   chmod(document.c_str(), 0);
                   return std::vector<std::string>{document};
               },
               "doc.pdf", "keine Berechtigung", 0, true},
    fault_case{"a folder",
               [](const scratch_folder& folder) {
                   mkdir(folder.path("doc.pdf").c_str(), 0755);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "ist ein Ordner"},
    fault_case{"no PDF",
               [](const scratch_folder& folder) {
                   write_file(folder.path("doc.pdf"), "Seite 1\n");
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "ist keine PDF-Datei"},
    fault_case{"an empty file",
               [](const scratch_folder& folder) {
                   write_file(folder.path("doc.pdf"), "");
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "leer"},
    fault_case{"a PDF without pages",
               [](const scratch_folder& folder) {
                   make_document(folder.path("doc.pdf"), 0);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "keine Seiten"},
    fault_case{"a PDF damaged beyond repair",
               [](const scratch_folder& folder) {
                   write_file(folder.path("doc.pdf"), "%PDF-1.4\n1 0 obj << /Type /Catalog\n");
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "ist beschaedigt"}));

INSTANTIATE_TEST_SUITE_P(outputs, fault, ::testing::Values(
    fault_case{"an output named like the document",
               [](const scratch_folder& folder) {
                   return std::vector<std::string>{"-o", folder.path("heft"), booklet_document(folder, "heft-2.pdf")};
               },
               "heft-2.pdf", "ist das Dokument selbst"},
    fault_case{"an output named like a folder",
               [](const scratch_folder& folder) {
                   mkdir(folder.path("doc-heft-2.pdf").c_str(), 0755);
                   return std::vector<std::string>{booklet_document(folder, "doc.pdf")};
               },
               "doc-heft-2.pdf", "ist ein Ordner"},
    fault_case{"a missing folder to write to",
               [](const scratch_folder& folder) {
                   return std::vector<std::string>{"-o", folder.path("fehlt/heft"),
                                                   booklet_document(folder, "doc.pdf")};
               },
               "fehlt/heft-1.pdf", "nicht vorhanden"},
    fault_case{"a folder that cannot be written",
               [](const scratch_folder& folder) {
                   mkdir(folder.path("fest").c_str(), 0555);
                   return std::vector<std::string>{"-o", folder.path("fest/heft"),
                                                   booklet_document(folder, "doc.pdf")};
               },
               "fest/heft-1.pdf", "keine Berechtigung", 0, true},
    fault_case{"a full disk",
               [](const scratch_folder& folder) {
                   make_document(folder.path("doc.pdf"), 40);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc-heft-1.pdf", "zu gross", 4096}));

TEST(encrypted_document, is_refused_with_the_way_to_decrypt_it)
{
    if (std::string(BOGENLAUF_QPDF).empty()) {
        GTEST_SKIP() << "qpdf was not found when the build was configured; it makes the encrypted document";
    }
    scratch_folder folder;
    const std::string document = folder.path("geheim.pdf");
    ASSERT_EQ(run_child({BOGENLAUF_QPDF, {"qpdf"}}, {"--encrypt", "kennwort", "kennwort", "256", "--",
                                                    booklet_document(folder, "offen.pdf"), document})
                  .exit_status,
              0);
    const std::vector<std::string> before = folder.contents();
    const program_result run = run_bogenlauf_pdf({document});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "bogenlauf-pdf: " + document +
                           ": ist verschluesselt und braucht ein Kennwort; zuerst entschluesseln, etwa mit qpdf "
                           "--decrypt --password=KENNWORT " +
                           document + " entschluesselt.pdf\n");
    EXPECT_EQ(folder.contents(), before);
}

// A damaged cross-reference table, which readers rebuild from the objects.
TEST(damaged_document, is_imposed_after_one_warning)
{
    scratch_folder folder;
    const std::string intact = booklet_document(folder, "intakt.pdf");
    const std::string damaged = folder.path("kaputt.pdf");
    write_file(damaged, std::regex_replace(read_file(intact), std::regex("startxref\n[0-9]+"), "startxref\n17"));

    ASSERT_EQ(run_bogenlauf_pdf({intact}).exit_status, 0);
    const program_result run = run_bogenlauf_pdf({damaged});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err.rfind("bogenlauf-pdf: " + damaged + ": Warnung: ", 0), 0U) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    const std::vector<shown_page> document = read_pdf(intact);
    for (const char* pass : {"-1.pdf", "-2.pdf"}) {
        EXPECT_EQ(pages_shown(folder.path(std::string("kaputt-heft") + pass), document),
                  pages_shown(folder.path(std::string("intakt-heft") + pass), document));
    }
}

// Damage where nothing of the booklet comes from changes nothing that is
// printed, and goes unmentioned.
TEST(damaged_document, damage_that_no_page_uses_goes_unmentioned)
{
    scratch_folder folder;
    document_options with_unused_object;
    with_unused_object.unused_object = true;
    const std::string intact = folder.path("intakt.pdf");
    make_document(intact, 5, with_unused_object);
    const std::string damaged = folder.path("kaputt.pdf");
    write_file(damaged, damaged_object(read_file(intact)));

    const program_result run = run_bogenlauf_pdf({damaged});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run_bogenlauf_pdf({intact}).exit_status, 0);
    const std::vector<shown_page> document = read_pdf(intact);
    for (const char* pass : {"-1.pdf", "-2.pdf"}) {
        EXPECT_EQ(pages_shown(folder.path(std::string("kaputt-heft") + pass), document),
                  pages_shown(folder.path(std::string("intakt-heft") + pass), document));
    }
}

struct wrong_command_line {
    std::vector<std::string> arguments; // "DOC" stands for a good document
    const char* mentioned;              // in the message
};

void PrintTo(const wrong_command_line& c, std::ostream* os)
{
    *os << "bogenlauf-pdf";
    for (const std::string& argument : c.arguments) {
        *os << " '" << argument << "'";
    }
}

class command_line_error : public ::testing::TestWithParam<wrong_command_line> {};

TEST_P(command_line_error, gives_status_1_one_line_and_the_usage_and_writes_nothing)
{
    scratch_folder folder;
    const std::string document = booklet_document(folder, "doc.pdf");
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        argument = argument == "DOC" ? document : argument;
    }
    const program_result run = run_bogenlauf_pdf(arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    const std::size_t line_end = run.err.find('\n');
    const std::string line = run.err.substr(0, line_end);
    EXPECT_EQ(line.rfind("bogenlauf-pdf: ", 0), 0U) << run.err;
    EXPECT_NE(line.find(GetParam().mentioned), std::string::npos) << line;
    EXPECT_EQ(run.err.substr(line_end + 1).rfind("Aufruf: bogenlauf-pdf ", 0), 0U) << run.err;
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"doc.pdf"});
}

INSTANTIATE_TEST_SUITE_P(every_kind, command_line_error, ::testing::Values(
    wrong_command_line{{}, "kein Dokument"},
    wrong_command_line{{"-d", "-w"}, "kein Dokument"},
    wrong_command_line{{"-x", "DOC"}, "\"-x\""},
    wrong_command_line{{"DOC", "--duplex"}, "\"--duplex\""},
    wrong_command_line{{"DOC", "-b"}, "-b braucht einen Wert"},
    wrong_command_line{{"DOC", "-o"}, "-o braucht einen Wert"},
    wrong_command_line{{"-b", "XYZ", "DOC"}, "\"XYZ\""},
    wrong_command_line{{"DOC", "DOC"}, "eines zu viel"}));

} // namespace
} // namespace bogenlauf::testing
