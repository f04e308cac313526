// The files appear whole or not at all: the steps go out before any file is
// put in place, a file being written has no name in the folder, and a file
// that cannot be put in place takes back those put there before it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"

namespace bogenlauf::testing {
namespace {

const char* const older_booklet = "an older booklet that must stay\n";

struct unwritable_steps {
    stdout_target target;
    const char* reason;
};

TEST(steps_that_cannot_be_written, leave_the_folder_as_it_was)
{
    for (const unwritable_steps& c : {
             unwritable_steps{stdout_target::full_device, "kein Platz mehr auf dem Datentraeger"},
             unwritable_steps{stdout_target::closed, "nicht zum Schreiben geoeffnet"},
             unwritable_steps{stdout_target::broken_pipe, "der Empfaenger hat die Verbindung beendet"},
         }) {
        scratch_folder folder;
        make_document(folder.path("doc.pdf"), 5);
        write_file(folder.path("doc-heft-1.pdf"), older_booklet);
        const std::map<std::string, std::string> before = snapshot(folder);
        child_process program = bogenlauf_pdf();
        program.target = c.target;
        const program_result run = run_child(program, {folder.path("doc.pdf")});
        EXPECT_EQ(run.exit_status, 2) << c.reason;
        EXPECT_EQ(run.err, std::string("bogenlauf-pdf: Ausgabe fehlgeschlagen: ") + c.reason + "\n");
        EXPECT_EQ(snapshot(folder), before) << c.reason;
    }
}

TEST(files_being_written, have_no_name_and_leave_nothing_when_the_run_is_killed)
{
    if (!waiting_writes_visible()) {
        GTEST_SKIP() << "this system does not show what a process waits for (/proc/PID/syscall, and not under an emulator)";
    }
    scratch_folder folder;
    make_document(folder.path("doc.pdf"), 5);
    write_file(folder.path("doc-heft-1.pdf"), older_booklet);
    const std::map<std::string, std::string> before = snapshot(folder);
    child_process program = bogenlauf_pdf();
    program.target = stdout_target::waiting_pipe;
    program.while_output_waits = [&](int child) {
        EXPECT_EQ(snapshot(folder), before) << "the files are complete, waiting for the steps to go out";
        kill(child, SIGKILL);
    };
    const program_result run = run_child(program, {folder.path("doc.pdf")});
    EXPECT_EQ(run.signal, SIGKILL);
    EXPECT_EQ(snapshot(folder), before);
}

TEST(a_file_that_cannot_be_put_in_place, takes_back_the_one_put_there_before)
{
    if (!waiting_writes_visible()) {
        GTEST_SKIP() << "this system does not show what a process waits for (/proc/PID/syscall, and not under an emulator)";
    }
    for (const bool older_first_file : {true, false}) {
        scratch_folder folder;
        make_document(folder.path("doc.pdf"), 5);
        if (older_first_file) {
            write_file(folder.path("doc-heft-1.pdf"), older_booklet);
        }
        std::map<std::string, std::string> before;
        child_process program = bogenlauf_pdf();
        program.target = stdout_target::waiting_pipe;
        // Once the run has checked its names, a folder that is not empty
        // takes the second file's, and no rename can replace it.
        program.while_output_waits = [&](int /*child*/) {
            mkdir(folder.path("doc-heft-2.pdf").c_str(), 0755);
            write_file(folder.path("doc-heft-2.pdf/inhalt"), "");
            before = snapshot(folder);
        };
        const program_result run = run_child(program, {folder.path("doc.pdf")});
        EXPECT_EQ(run.exit_status, 2) << run.err;
        EXPECT_EQ(run.err, "bogenlauf-pdf: " + folder.path("doc-heft-2.pdf") +
                               ": kann nicht geschrieben werden: ist ein Ordner\n");
        EXPECT_EQ(snapshot(folder), before) << (older_first_file ? "an older first file" : "no older file");
    }
}

// A name may be as long as the folder allows, whatever the temporary names.
TEST(outputs_named_as_long_as_the_folder_allows, are_written)
{
    scratch_folder folder;
    const std::string name(255 - std::string("-heft-1.pdf").size(), 'x');
    make_document(folder.path(name + ".pdf"), 5);
    const program_result run = run_bogenlauf_pdf({folder.path(name + ".pdf")});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    for (const char* pass : {"-heft-1.pdf", "-heft-2.pdf"}) {
        EXPECT_EQ(read_pdf(folder.path(name + pass)).size(), 2U) << pass;
    }
}

} // namespace
} // namespace bogenlauf::testing
