// Bad documents, bad places to write and wrong command lines: a status, one
// German line naming the file and the reason, and the folder exactly as it
// was, with no temporary file left and nothing replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bogenlauf-pdf/shell_word.hpp"
#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

// Writes a document of five pages and hands back its full path, so a case can make the file and
// name it as an argument in one expression. Other tests rely on the five: it is one page more than
// a cover may have, and the decrypted copy is checked for five pages.
std::string booklet_document(const scratch_folder& folder, const std::string& name)
{
    make_document(folder.path(name), 5);
    return folder.path(name);
}

// One bad situation and the message it must bring. The test writes an older booklet, lets prepare
// add its files, takes a snapshot and only then runs the program. prepare is a plain function
// pointer, so its lambdas can capture nothing and get the folder as their argument.
struct fault_case {
    const char* what;
    // Makes the files of the case and gives the arguments.
    std::vector<std::string> (*prepare)(const scratch_folder& folder);
    // Relative to the scratch folder; the test puts the folder's path in front of it to build the
    // start of the expected message.
    const char* named; // the file in the folder that the message names
    // A part of the message, searched for anywhere in it, so a case can leave out the words around
    // it. A newline at its end also demands that nothing follows.
    const char* reason;
    // Handed to the run alone, so prepare can still write a larger document. The full-disk case is
    // the one that sets it.
    std::uint64_t file_size_limit = 0;
    // Set where the refusal comes from chmod or mkdir modes. Root is not bound by those, so such a
    // run may report that it could not give up that power, and the test is then skipped instead of
    // failed.
    bool denied_by_file_modes = false;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// fault_case. Without it a failing case would be shown as raw bytes instead of by its description.
void PrintTo(const fault_case& c, std::ostream* os)
{
    *os << c.what;
}

// Holds no state; it ties the parameter type to the tests, and both lists of cases below,
// documents and outputs, are run through the same test body.
class fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(fault, ends_with_status_2_one_line_and_the_folder_as_it_was)
{
    const fault_case& c = GetParam();
    scratch_folder folder;
    // This is the name the first pass gets for doc.pdf when no -o is given. A program that opened
    // its output before it had found the fault would empty or replace this file, and the snapshot
    // would show it.
    write_file(folder.path("doc-heft-1.pdf"), "an older booklet that must stay\n");
    const std::vector<std::string> arguments = c.prepare(folder);
    // Taken after prepare, so the files of the case count as already there, and before the run, so
    // whatever the program adds, removes or changes makes the two maps differ.
    const std::map<std::string, std::string> before = snapshot(folder);

    const program_result run = run_bogenlauf_pdf(arguments, c.file_size_limit, c.denied_by_file_modes);
    // Checked before the expectations, since a run that could not be bound by the file modes says
    // nothing about the refusal.
    if (run.exit_status == status_file_modes_not_binding) {
        GTEST_SKIP() << "running as root, and root's power over file modes cannot be given up here";
    }
    EXPECT_EQ(run.exit_status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string start = "bogenlauf-pdf: " + folder.path(c.named) + ": ";
    // rfind with position 0 tries only the very start of the text: it gives 0 if the message
    // begins with these words and npos otherwise.
    EXPECT_EQ(run.err.rfind(start, 0), 0U) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // The first newline has to be the last character, so there is exactly one line and it is
    // ended. With empty output both sides would wrap to npos and agree; the check of the start has
    // then already failed.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(snapshot(folder), before);
}

// The file at fault is called doc.pdf in each of these cases, wherever it stands among the
// arguments, while good files beside it have other names. A message that named the wrong one of
// several documents would therefore fail.
INSTANTIATE_TEST_SUITE_P(documents, fault, ::testing::Values(
    fault_case{"a missing document",
               [](const scratch_folder& folder) { return std::vector<std::string>{folder.path("doc.pdf")}; },
               "doc.pdf", "nicht vorhanden"},
    fault_case{"an unreadable document",
               [](const scratch_folder& folder) {
                   // A whole, valid document, so that the missing permission is the only thing
                   // wrong with it.
                   const std::string document = booklet_document(folder, "doc.pdf");
                   // Takes away reading for the owner too. Root could read the file all the same,
                   // hence the true at the end of this case.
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
    fault_case{"a pipe, which would never end",
               [](const scratch_folder& folder) {
                   // Opening a pipe for reading normally waits until someone opens it for writing,
                   // and nobody does here. The program has to learn the kind of file without such
                   // a wait, or the test would hang instead of failing.
                   mkfifo(folder.path("doc.pdf").c_str(), 0644);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "ist keine gewoehnliche Datei"},
    fault_case{"a symbolic link to itself",
               [](const scratch_folder& folder) {
                   // A relative target is looked up in the folder of the link, so doc.pdf leads
                   // back to doc.pdf. The result is checked because without the link the case
                   // would only repeat that of the missing document.
                   EXPECT_EQ(symlink("doc.pdf", folder.path("doc.pdf").c_str()), 0);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "zu viele symbolische Verknuepfungen"},
    fault_case{"no PDF",
               [](const scratch_folder& folder) {
                   // Has content but no PDF header, which sets it apart from the empty file and
                   // from the damaged ones, each with a reason of its own.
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
                   // The file is a PDF as such and only has nothing to impose, so the reason must
                   // speak of its pages and not of damage.
                   make_document(folder.path("doc.pdf"), 0);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "keine Seiten"},
    fault_case{"a PDF damaged beyond repair",
               [](const scratch_folder& folder) {
                   // The header is right, so the file is not turned away as no PDF. But the
                   // catalog object is never closed and there are no pages and no trailer, which
                   // leaves a repair nothing to build on.
                   write_file(folder.path("doc.pdf"), "%PDF-1.4\n1 0 obj << /Type /Catalog\n");
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "ist beschaedigt"},
    // Of several documents, the one at fault is named, and no file is made
    // of those before it.
    fault_case{"a second document damaged beyond repair",
               [](const scratch_folder& folder) {
                   // The damaged document goes between two good ones. A booklet already begun from
                   // the first would show up in the snapshot.
                   write_file(folder.path("doc.pdf"), "%PDF-1.4\n1 0 obj << /Type /Catalog\n");
                   return std::vector<std::string>{booklet_document(folder, "erstes.pdf"), folder.path("doc.pdf"),
                                                   booklet_document(folder, "drittes.pdf")};
               },
               "doc.pdf", "ist beschaedigt"},
    fault_case{"a missing third document",
               [](const scratch_folder& folder) {
                   // The missing file comes last, so two readable documents have been named before
                   // the fault.
                   return std::vector<std::string>{booklet_document(folder, "erstes.pdf"),
                                                   booklet_document(folder, "zweites.pdf"), folder.path("doc.pdf")};
               },
               "doc.pdf", "nicht vorhanden"},
    fault_case{"a cover of more than four pages",
               [](const scratch_folder& folder) {
                   // Five pages are the smallest number over the limit of four. The cover's name
                   // is an argument of its own here; the next case joins it to the option with an
                   // equals sign, so both spellings lead to the check.
                   return std::vector<std::string>{booklet_document(folder, "heft.pdf"), "--umschlag",
                                                   booklet_document(folder, "doc.pdf")};
               },
               "doc.pdf", "hat 5 Seiten, ein Umschlag hoechstens 4"},
    fault_case{"a damaged cover",
               [](const scratch_folder& folder) {
                   write_file(folder.path("doc.pdf"), "%PDF-1.4\n1 0 obj << /Type /Catalog\n");
                   return std::vector<std::string>{booklet_document(folder, "heft.pdf"),
                                                   "--umschlag=" + folder.path("doc.pdf")};
               },
               "doc.pdf", "ist beschaedigt"},
    // A file for fast viewing on the web starts with a trailer of its own,
    // which still names the catalog once the page tree is cut off.
    fault_case{"a PDF cut short before its pages",
               [](const scratch_folder& folder) {
                   document_options for_the_web;
                   for_the_web.linearized = true;
                   make_document(folder.path("ganz.pdf"), 5, for_the_web);
                   // The whole document stays in the folder as ganz.pdf. That does no harm to the
                   // comparison, as the snapshot is taken after prepare.
                   const std::string whole = read_file(folder.path("ganz.pdf"));
                   // The first half of the bytes keeps the trailer at the start and loses what
                   // lies behind the cut. The file then still looks like a PDF with a catalog, and
                   // the damage shows only on the way to the pages.
                   write_file(folder.path("doc.pdf"), whole.substr(0, whole.size() / 2));
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "ist beschaedigt"},
    // Deep enough to end the PDF library for lack of stack, were it asked.
    fault_case{"a page tree 30,000 levels deep",
               [](const scratch_folder& folder) {
                   document_options deep;
                   // Thirty times the 1000 levels that the message gives as the limit. The three
                   // pages themselves are ordinary, so the depth alone is refused.
                   deep.page_tree_levels = 30000;
                   make_document(folder.path("doc.pdf"), 3, deep);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc.pdf", "ist nicht lesbar: ihr Seitenbaum ist ueber 1000 Ebenen tief verschachtelt"}));

// Here the documents are good and the place of the output is at fault, so the message names the
// output or its folder. In the first case the output and the document are one file.
INSTANTIATE_TEST_SUITE_P(outputs, fault, ::testing::Values(
    fault_case{"an output named like the document",
               [](const scratch_folder& folder) {
                   // With -o heft the two passes become heft-1.pdf and heft-2.pdf, and the second
                   // of these is the document. The snapshot also demands that no heft-1.pdf is
                   // left, though the clash comes only with the second name.
                   return std::vector<std::string>{"-o", folder.path("heft"), booklet_document(folder, "heft-2.pdf")};
               },
               "heft-2.pdf", "ist das Dokument selbst"},
    fault_case{"an output named like a folder",
               [](const scratch_folder& folder) {
                   // The folder takes the name of the second pass. The first pass could be
                   // written, yet the older doc-heft-1.pdf must stay: both places have to be good
                   // before either file is put there.
                   mkdir(folder.path("doc-heft-2.pdf").c_str(), 0755);
                   return std::vector<std::string>{booklet_document(folder, "doc.pdf")};
               },
               "doc-heft-2.pdf", "ist ein Ordner"},
    fault_case{"a missing folder to write to",
               [](const scratch_folder& folder) {
                   // The message names the missing folder and not the output in it, so the
                   // expected name is fehlt and not fehlt/heft-1.pdf.
                   return std::vector<std::string>{"-o", folder.path("fehlt/heft"),
                                                   booklet_document(folder, "doc.pdf")};
               },
               "fehlt", "der Ordner ist nicht vorhanden"},
    fault_case{"a folder that cannot be written",
               [](const scratch_folder& folder) {
                   // Mode 0555 lets the folder be entered and listed but no file be made in it.
                   // The expected reason ends with a newline: whoever has already given -o must
                   // not get the advice to use -o, which the next case expects.
                   mkdir(folder.path("fest").c_str(), 0555);
                   return std::vector<std::string>{"-o", folder.path("fest/heft"),
                                                   booklet_document(folder, "doc.pdf")};
               },
               "fest/heft-1.pdf", "kann nicht geschrieben werden: keine Berechtigung\n", 0, true},
    fault_case{"a document folder that cannot be written",
               [](const scratch_folder& folder) {
                   // Made writable at first, because the document has to be put inside; the write
                   // permission is taken away only afterwards. In the other order the document
                   // could not be made.
                   mkdir(folder.path("fest").c_str(), 0755);
                   const std::string document = booklet_document(folder, "fest/doc.pdf");
                   chmod(folder.path("fest").c_str(), 0555);
                   return std::vector<std::string>{document};
               },
               "fest/doc-heft-1.pdf", "keine Berechtigung; bitte mit -o einen anderen Ordner waehlen", 0, true},
    fault_case{"a full disk",
               [](const scratch_folder& folder) {
                   // Forty pages give a booklet larger than the 4096 set for this case, so the
                   // writing itself fails part of the way. What has been written by then must be
                   // gone again, and the older booklet must still be there.
                   make_document(folder.path("doc.pdf"), 40);
                   return std::vector<std::string>{folder.path("doc.pdf")};
               },
               "doc-heft-1.pdf", "zu gross", 4096}));

bool qpdf_found()
{
    // The path is fixed when the build is configured. Tests that need encrypted files ask here
    // first and are skipped without it, so a machine without qpdf still runs the rest.
    return !std::string(BOGENLAUF_QPDF).empty();
}

// Encrypts a booklet document as qpdf's arguments before the file names say.
void encrypt(const scratch_folder& folder, const std::vector<std::string>& encryption, const std::string& name)
{
    std::vector<std::string> arguments = encryption;
    // The open document is made first and stays in the folder as offen.pdf, where a test can use
    // it as a good document. The "./" keeps qpdf from taking a name such as -geheim.pdf for an
    // option.
    arguments.insert(arguments.end(), {booklet_document(folder, "offen.pdf"), "./" + name});
    child_process qpdf{BOGENLAUF_QPDF, {"qpdf"}};
    // The encrypted file is given relative to this folder; with another working folder it would
    // land outside the scratch folder.
    qpdf.working_folder = folder.path("");
    // A failure here ends only this helper and not the test that called it; ASSERT_EQ can be used
    // because the function returns void.
    ASSERT_EQ(run_child(qpdf, arguments).exit_status, 0) << name;
}

TEST(encrypted_document, is_refused_with_the_way_to_decrypt_it)
{
    if (!qpdf_found()) {
        GTEST_SKIP() << "qpdf was not found when the build was configured; it makes the encrypted document";
    }
    scratch_folder folder;
    const std::string document = folder.path("geheim.pdf");
    // User password, owner password and key length, then "--" to end the encryption options. The
    // user password is the one needed to open a file, so it must not be empty here; the protected
    // documents further down leave it empty and can be opened.
    encrypt(folder, {"--encrypt", "kennwort", "kennwort", "256", "--"}, "geheim.pdf");
    // Taken after encrypt, so both offen.pdf and geheim.pdf belong to the expected contents.
    const std::vector<std::string> before = folder.contents();
    const program_result run = run_bogenlauf_pdf({document});
    EXPECT_EQ(run.exit_status, 2);
    // The whole text is compared, with the path unquoted inside the command. This holds as long as
    // the path of the scratch folder has no character that the shell would need quoted.
    EXPECT_EQ(run.err, "bogenlauf-pdf: " + document +
                           ": ist verschluesselt und braucht ein Kennwort; zuerst entschluesseln, etwa mit qpdf "
                           "--decrypt --password=KENNWORT " +
                           document + " entschluesselt.pdf\n");
    EXPECT_EQ(folder.contents(), before);
}

TEST(encrypted_document, after_another_is_named_and_no_file_is_made)
{
    if (!qpdf_found()) {
        GTEST_SKIP() << "qpdf was not found when the build was configured; it makes the encrypted document";
    }
    scratch_folder folder;
    const std::string document = folder.path("geheim.pdf");
    encrypt(folder, {"--encrypt", "kennwort", "kennwort", "256", "--"}, "geheim.pdf");
    const std::vector<std::string> before = folder.contents();
    // offen.pdf is the good document that encrypt left behind, and it is read first. The message
    // must still name the second, and no buch file may have been started for the first.
    const program_result run = run_bogenlauf_pdf({folder.path("offen.pdf"), document, "-o", folder.path("buch")});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err.rfind("bogenlauf-pdf: " + document + ": ist verschluesselt und braucht ein Kennwort", 0), 0U)
        << run.err;
    EXPECT_EQ(folder.contents(), before);
}

TEST(encrypted_document, is_refused_with_a_command_to_decrypt_it_that_runs_as_pasted)
{
    if (!qpdf_found()) {
        GTEST_SKIP() << "qpdf was not found when the build was configured; it makes the encrypted document";
    }
    // Each name tries a different rule of quoting: spaces; a single quote with characters the
    // shell would act on; a leading dash that qpdf would read as an option; a letter outside
    // ASCII.
    for (const char* name : {"mein geheimes Heft.pdf", "O'Neil $HOME; `echo x` \\.pdf", "-geheim.pdf", "März.pdf"}) {
        // A new folder for each name, so that entschluesselt.pdf from the round before cannot pass
        // for the result of this one.
        scratch_folder folder;
        encrypt(folder, {"--encrypt", "kennwort", "kennwort", "256", "--"}, name);
        child_process program = bogenlauf_pdf();
        // Run inside the folder with the bare name, so that a leading dash really stands at the
        // start of the word. A full path would hide it.
        program.working_folder = folder.path("");
        // The "--" ends the options; without it -geheim.pdf would be read as one and never reach
        // the check for encryption.
        const program_result run = run_child(program, {"--", name});
        ASSERT_EQ(run.exit_status, 2) << run.err;
        const std::string hint = "etwa mit ";
        const std::size_t command_start = run.err.find(hint) + hint.size();
        // The command runs from behind the hint to the end of the message, less one character for
        // the final newline. In a message of 100 characters with the command at 60, that is 39
        // characters.
        std::string command = run.err.substr(command_start, run.err.size() - command_start - 1);
        // Puts the real password in place of the placeholder, the one change a reader has to make
        // before running the command.
        command.replace(command.find("KENNWORT"), std::string("KENNWORT").size(), "kennwort");

        child_process shell{"sh", {"sh"}};
        shell.working_folder = folder.path("");
        // The command is passed to sh as one string, so the shell splits and unquotes it just as
        // it would a pasted line.
        EXPECT_EQ(run_child(shell, {"-c", command}).exit_status, 0) << command;
        // Status 0 alone would not show that the right file was read; five pages in the named
        // output do.
        EXPECT_EQ(read_pdf(folder.path("entschluesselt.pdf")).size(), 5U) << command;
    }
}

// On Windows the command is for cmd.exe, which cannot run here: the words
// for names that need each of its rules, as cmd.exe and then the program
// read them.
TEST(encrypted_document, is_refused_on_windows_with_a_command_quoted_for_cmd)
{
    // The name first, then the expected word. In "50"^%" Rabatt.pdf" the quotes close before the
    // percent sign, the caret escapes it, and they open again; the program joins the pieces to 50%
    // Rabatt.pdf. The backslash of a folder is doubled where a quote follows, since a single one
    // would make that quote part of the name.
    const std::vector<std::pair<std::string, std::string>> words = {
        {"bericht.pdf", "bericht.pdf"},
        {"C:\\Hefte\\bericht.pdf", "C:\\Hefte\\bericht.pdf"},
        {"-geheim.pdf", ".\\-geheim.pdf"},
        {"mein Heft.pdf", "\"mein Heft.pdf\""},
        {"A&B (neu) ^2.pdf", "\"A&B (neu) ^2.pdf\""},
        {"März.pdf", "\"März.pdf\""},
        // "%" outside the quotes, escaped; a backslash before a quote doubled.
        {"50% Rabatt.pdf", R"("50"^%" Rabatt.pdf")"},
        {R"(C:\Mein Ordner\%TEMP%.pdf)", R"("C:\Mein Ordner\\"^%"TEMP"^%".pdf")"},
    };
    for (const auto& [name, word] : words) {
        // Calls the quoting function directly, so it needs neither Windows nor qpdf and is not
        // skipped.
        EXPECT_EQ(pdf::cmd_word(name), word) << name;
    }
}

struct protection_case {
    std::vector<std::string> encryption; // qpdf's arguments
    const char* note;                    // the one line on standard error, or empty
};

// Puts each argument between apostrophes, so that an empty password is still visible as '' in the
// name of a failing case.
void PrintTo(const protection_case& c, std::ostream* os)
{
    for (const std::string& argument : c.encryption) {
        *os << " '" << argument << "'";
    }
}

class protected_document : public ::testing::TestWithParam<protection_case> {};

// A document that opens without a password is imposed even if its owner restricted it. The run
// succeeds, and what the protection was is told in at most one line.
TEST_P(protected_document, is_imposed_with_one_note_on_its_protection)
{
    if (!qpdf_found()) {
        GTEST_SKIP() << "qpdf was not found when the build was configured; it makes the protected document";
    }
    scratch_folder folder;
    encrypt(folder, GetParam().encryption, "geschuetzt.pdf");
    const program_result run = run_bogenlauf_pdf({folder.path("geschuetzt.pdf")});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string note = GetParam().note;
    // An empty note means that nothing at all may be written to standard error, not even the usual
    // start of a message.
    EXPECT_EQ(run.err, note.empty() ? "" : "bogenlauf-pdf: " + folder.path("geschuetzt.pdf") + ": " + note + "\n");
    // Five pages are filled up to eight, which makes two sheets, and the file of the first pass
    // holds one side of each.
    EXPECT_EQ(read_pdf(folder.path("geschuetzt-heft-1.pdf")).size(), 2U);
}

// The user password is empty in all four cases, so each file opens without one. Forbidden printing
// has a note of its own that takes the place of the one on the owner's password. Printing in low
// quality is still printing and gets the general note; with both passwords empty there is nothing
// to tell.
INSTANTIATE_TEST_SUITE_P(every_kind, protected_document, ::testing::Values(
    protection_case{{"--encrypt", "", "eigen", "256", "--print=none", "--"},
                    "Hinweis: das Dokument erlaubt kein Drucken; das Heft ist ohne diese Sperre geschrieben"},
    protection_case{{"--encrypt", "", "eigen", "256", "--"},
                    "Hinweis: das Dokument ist mit einem Kennwort des Eigentuemers geschuetzt; das Heft ist ohne "
                    "diesen Schutz geschrieben"},
    protection_case{{"--encrypt", "", "eigen", "256", "--print=low", "--"},
                    "Hinweis: das Dokument ist mit einem Kennwort des Eigentuemers geschuetzt; das Heft ist ohne "
                    "diesen Schutz geschrieben"},
    protection_case{{"--encrypt", "", "", "256", "--allow-insecure", "--"}, ""}));

// A kind of damage as a function from the intact bytes to the damaged ones, so each case starts
// from a freshly made document and changes just one thing in it.
struct repair_case {
    const char* what;
    std::string (*damaged)(const std::string& intact); // the bytes of the damaged file
    const char* found;                                  // what the warning says was repaired
};

void PrintTo(const repair_case& c, std::ostream* os)
{
    *os << c.what;
}

class damaged_document : public ::testing::TestWithParam<repair_case> {};

// Damage that the PDF library mends, as a viewer does: the booklet shows
// what the intact document does, after one line in the program's words.
TEST_P(damaged_document, is_imposed_after_one_warning)
{
    scratch_folder folder;
    const std::string intact = booklet_document(folder, "intakt.pdf");
    const std::string damaged = folder.path("kaputt.pdf");
    // Only the copy is damaged. The intact file is needed again, as the source of the booklet to
    // compare with and as the reference for reading both.
    write_file(damaged, GetParam().damaged(read_file(intact)));

    // Makes the intakt-heft files that the damaged document's booklet is compared with.
    ASSERT_EQ(run_bogenlauf_pdf({intact}).exit_status, 0);
    const program_result run = run_bogenlauf_pdf({damaged});
    EXPECT_EQ(run.exit_status, 0);
    // Compared as a whole, so a second warning, or text that comes from the library itself, would
    // fail the test. The number of faults within it must match as well.
    EXPECT_EQ(run.err, "bogenlauf-pdf: " + damaged +
                           ": Warnung: die PDF-Datei ist beschaedigt und wurde repariert: " + GetParam().found +
                           "; bitte das Heft vor dem Drucken ansehen\n");
    // Both booklets are read against the pages of the intact document, so a page lost or changed
    // by the repair shows as a difference.
    const std::vector<shown_page> document = read_pdf(intact);
    for (const char* pass : {"-1.pdf", "-2.pdf"}) {
        EXPECT_EQ(pages_shown(folder.path(std::string("kaputt-heft") + pass), document),
                  pages_shown(folder.path(std::string("intakt-heft") + pass), document));
    }
}

// The expected counts differ from case to case: a false start offset, two swapped letters in the
// header, and 1500 spaces in front, which move every object by 1500 bytes from where the table
// says it is.
INSTANTIATE_TEST_SUITE_P(every_kind, damaged_document, ::testing::Values(
    // Readers rebuild a damaged cross-reference table from the objects.
    repair_case{"a damaged cross-reference table",
                [](const std::string& intact) {
                    // startxref tells a reader where the table begins. The number is replaced by
                    // 17, which points near the start of the file, while the objects and the table
                    // themselves stay as they were.
                    return std::regex_replace(intact, std::regex("startxref\n[0-9]+"), "startxref\n17");
                },
                "3 Fehler im Verzeichnis ihrer Objekte"},
    repair_case{"a mangled header",
                [](const std::string& intact) { return std::regex_replace(intact, std::regex("^%PDF-"), "%PFD-"); },
                "1 Fehler im Verzeichnis ihrer Objekte"},
    repair_case{"a header after the first kilobyte",
                [](const std::string& intact) { return std::string(1500, ' ') + intact; },
                "4 Fehler im Verzeichnis ihrer Objekte"}));

// Damage where nothing of the booklet comes from changes nothing that is
// printed, and goes unmentioned.
TEST(damaged_document, damage_that_no_page_uses_goes_unmentioned)
{
    scratch_folder folder;
    document_options with_unused_object;
    // Adds an object for the damage to strike. Striking one that a page needs could change what is
    // printed, and silence would then be wrong.
    with_unused_object.unused_object = true;
    const std::string intact = folder.path("intakt.pdf");
    make_document(intact, 5, with_unused_object);
    const std::string damaged = folder.path("kaputt.pdf");
    write_file(damaged, damaged_object(read_file(intact)));

    const program_result run = run_bogenlauf_pdf({damaged});
    EXPECT_EQ(run.exit_status, 0);
    // The counterpart of the warnings above: a note about damage that cannot reach the paper would
    // only send the reader looking for nothing.
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run_bogenlauf_pdf({intact}).exit_status, 0);
    const std::vector<shown_page> document = read_pdf(intact);
    for (const char* pass : {"-1.pdf", "-2.pdf"}) {
        EXPECT_EQ(pages_shown(folder.path(std::string("kaputt-heft") + pass), document),
                  pages_shown(folder.path(std::string("intakt-heft") + pass), document));
    }
}

// A document written to while it is read, as one still being saved or
// downloaded, makes no booklet of two versions: a byte is added to it every
// millisecond for as long as the program runs.
TEST(document_written_while_read, makes_no_booklet)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    // With 200 pages the reading takes long enough for writes to fall into it; a short document
    // might be read between two of them.
    make_document(document, 200);
    // Shared by both threads. With a plain bool this would be a data race, and the writer might
    // never see the end.
    std::atomic<bool> running{true};
    std::thread writer([&] {
        // Append mode keeps the existing bytes, so the file only grows and stays a document that
        // could otherwise be imposed.
        std::ofstream appended(document, std::ios::binary | std::ios::app);
        while (running) {
            // Without the flush the bytes would wait in the stream's buffer and the file itself
            // would hardly change during the run.
            appended << '\n' << std::flush;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const program_result run = run_bogenlauf_pdf({document});
    running = false;
    // Joined before the expectations, so the folder is at rest when it is looked at. The lambda
    // also holds references to local variables, and destroying a thread that is still joinable
    // would end the whole test program.
    writer.join();

    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "bogenlauf-pdf: " + document +
                           ": wurde beim Lesen veraendert; bitte erneut aufrufen, sobald die Datei fertig "
                           "geschrieben ist\n");
    // Compares names only, since the writer itself has changed the document's bytes.
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"doc.pdf"});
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

// A wrong command line differs from a bad document in its status, 1 instead of 2, and in the usage
// text after the message.
TEST_P(command_line_error, gives_status_1_one_line_and_the_usage_and_writes_nothing)
{
    scratch_folder folder;
    const std::string document = booklet_document(folder, "doc.pdf");
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        // Only an argument that is DOC as a whole is replaced, and each time by the same file. Two
        // of them therefore stand for ten pages together, which the case asking for page 11
        // depends on.
        argument = argument == "DOC" ? document : argument;
    }
    const program_result run = run_bogenlauf_pdf(arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    const std::size_t line_end = run.err.find('\n');
    const std::string line = run.err.substr(0, line_end);
    EXPECT_EQ(line.rfind("bogenlauf-pdf: ", 0), 0U) << run.err;
    EXPECT_NE(line.find(GetParam().mentioned), std::string::npos) << line;
    // The usage must begin right after the first newline. If there were none, line_end + 1 would
    // wrap to 0 and the whole text would be tested, which begins with the program's name and so
    // fails.
    EXPECT_EQ(run.err.substr(line_end + 1).rfind("Aufruf: bogenlauf-pdf ", 0), 0U) << run.err;
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"doc.pdf"});
}

// Many values lie just outside their range: 0,04 under 0,05, 0.51 over 0,5, 11 over 10. The
// message has to repeat the value as it was typed, with comma or point. In -dl the two short
// options are joined and x is the value of -l; an empty entry after a comma is reported as "".
INSTANTIATE_TEST_SUITE_P(every_kind, command_line_error, ::testing::Values(
    wrong_command_line{{}, "kein Dokument"},
    wrong_command_line{{"-d", "-w"}, "kein Dokument"},
    wrong_command_line{{"-x", "DOC"}, "\"-x\""},
    wrong_command_line{{"DOC", "--duplex"}, "\"--duplex\""},
    wrong_command_line{{"DOC", "-b"}, "-b braucht einen Wert"},
    wrong_command_line{{"DOC", "-o"}, "-o braucht einen Wert"},
    wrong_command_line{{"-b", "XYZ", "DOC"}, "\"XYZ\""},
    wrong_command_line{{"DOC", ""}, "der Name des Dokuments ist leer"},
    wrong_command_line{{"--testdruck", "DOC"}, "der Testdruck braucht kein Dokument"},
    wrong_command_line{{"-l", "0", "DOC"}, "-l braucht eine Zahl von Bogen ab 1 oder auto, nicht \"0\""},
    wrong_command_line{{"DOC", "-dl", "x"}, "nicht \"x\""},
    wrong_command_line{{"DOC", "--bogen-je-lage"}, "--bogen-je-lage braucht einen Wert"},
    wrong_command_line{{"--versatz=-1", "DOC"}, "--versatz braucht Millimeter von 0 bis 10, nicht \"-1\""},
    wrong_command_line{{"--versatz", "99", "DOC"}, "nicht \"99\""},
    wrong_command_line{{"--marken=falz,knick", "DOC"}, "--marken kennt falz, schnitt, heftung und lage, nicht \"knick\""},
    wrong_command_line{{"--marken=", "DOC"}, "--marken braucht einen Wert"},
    wrong_command_line{{"--marken=lage,", "DOC"}, "nicht \"\""},
    wrong_command_line{{"--heftung=1", "DOC"}, "--heftung braucht eine Zahl von 2 bis 8, nicht \"1\""},
    wrong_command_line{{"--heftung", "12", "DOC"}, "nicht \"12\""},
    wrong_command_line{{"--heftung-rand=0,5", "DOC"}, "--heftung-rand braucht Millimeter von 1 bis 50, nicht \"0,5\""},
    wrong_command_line{{"DOC", "--heftung-rand"}, "--heftung-rand braucht einen Wert"},
    wrong_command_line{{"-l", "Auto", "DOC"}, "nicht \"Auto\""},
    wrong_command_line{{"--papierdicke=0,04", "DOC"}, "--papierdicke braucht Millimeter von 0,05 bis 0,5, nicht \"0,04\""},
    wrong_command_line{{"--papierdicke", "0.51", "DOC"}, "nicht \"0.51\""},
    wrong_command_line{{"--vorsatz=11", "DOC"}, "--vorsatz braucht eine Zahl von Blaettern von 0 bis 10, nicht \"11\""},
    wrong_command_line{{"--vorsatz=-1", "DOC"}, "nicht \"-1\""},
    wrong_command_line{{"--bundsteg=-10,5", "DOC"}, "--bundsteg braucht Millimeter von -10 bis 20, nicht \"-10,5\""},
    wrong_command_line{{"--bundsteg", "3-", "DOC"}, "nicht \"3-\""},
    wrong_command_line{{"--rand=-1", "DOC"}, "--rand braucht Millimeter von 0 bis 30, nicht \"-1\""},
    wrong_command_line{{"--skalierung=passend", "DOC"},
                       "--skalierung braucht einpassen, original oder fuellen, nicht \"passend\""},
    wrong_command_line{{"DOC", "--seitenrahmen", "trim"},
                       "--seitenrahmen braucht ansicht, endformat oder anschnitt, nicht \"trim\""},
    wrong_command_line{{"--seiten=5-2", "DOC"}, "der Bereich 5-2 laeuft rueckwaerts"},
    wrong_command_line{{"--seiten=3,,4", "DOC"}, "ein Eintrag ist leer"},
    wrong_command_line{{"--rueckseite=ja", "DOC"}, "--rueckseite hat keinen Wert"},
    wrong_command_line{{"--falzung=oktavo", "DOC"}, "unbekannte Falzung \"oktavo\", moeglich sind folio, quart, oktav, sedez"},
    wrong_command_line{{"DOC", "--testdrucken"}, "\"--testdrucken\""}));

// Options that the layout has no use for, and the two layouts together.
INSTANTIATE_TEST_SUITE_P(layouts, command_line_error, ::testing::Values(
    wrong_command_line{{"--zine", "--schneiden", "DOC"}, "Option --schneiden geht nicht zusammen mit --zine"},
    wrong_command_line{{"DOC", "-l", "2", "--zine"}, "Option -l geht nicht zusammen mit --zine"},
    wrong_command_line{{"--zine", "--versatz=1", "DOC"}, "Option --versatz geht nicht zusammen mit --zine"},
    wrong_command_line{{"--schneiden", "--versatz=0,5", "DOC"}, "Option --versatz geht nicht zusammen mit --schneiden"},
    wrong_command_line{{"--zine", "--marken=falz,lage", "DOC"}, "Option --marken=lage geht nicht zusammen mit --zine"},
    wrong_command_line{{"DOC", "--heftung=3", "--schneiden"}, "Option --marken=heftung geht nicht zusammen mit --schneiden"},
    wrong_command_line{{"--schneiden", "--papierdicke=0,1", "DOC"},
                       "Option --papierdicke geht nicht zusammen mit --schneiden"},
    wrong_command_line{{"--zine", "--vorsatz=1", "DOC"}, "Option --vorsatz geht nicht zusammen mit --zine"},
    wrong_command_line{{"--zine", "--umschlag", "DOC", "DOC"}, "Option --umschlag geht nicht zusammen mit --zine"},
    wrong_command_line{{"--zine", "--falzung=quart", "DOC"}, "Option --falzung geht nicht zusammen mit --zine"}));

// Known only once the document is read: still a wrong command line.
INSTANTIATE_TEST_SUITE_P(page_lists_past_the_end, command_line_error, ::testing::Values(
    wrong_command_line{{"--seiten=999", "DOC"}, "doc.pdf: die Seitenliste \"999\" nennt Seite 999, das Dokument hat nur 5 Seiten"},
    wrong_command_line{{"DOC", "-d", "--seiten=1,z-2"}, "laeuft von Seite 5 rueckwaerts bis 2"},
    wrong_command_line{{"--seiten=11", "DOC", "DOC"}, "nennt Seite 11, die Dokumente haben zusammen nur 10 Seiten"},
    wrong_command_line{{"--skalierung=original", "DOC"},
                       "doc.pdf: Seite 1 ist in Originalgroesse (210 x 297 mm) groesser als ihr Platz auf dem Bogen "
                       "(148,5 x 210 mm); ohne --skalierung=original wird sie eingepasst"},
    wrong_command_line{{"--skalierung", "original", "-b", "A3", "--rand=5", "DOC"},
                       "(210 x 297 mm) groesser als ihr Platz auf dem Bogen (205 x 287 mm)"}));

} // namespace
} // namespace bogenlauf::testing
