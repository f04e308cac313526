// Whichever one or two of a run's calls that create, name, rename, remove or
// sync fail, nothing of the user's is lost: a run that fails leaves its
// folder as it was, or its one line names what it left and where the older
// file it could not put back is; a run that succeeds has written the
// booklet, and names in a warning an older file it could not remove. Each
// call of a run made without faults is made to fail in turn, and each later
// call of that run then besides, the ones that undo it among them; on the
// system as it is and with its fallbacks forced: no files without a name,
// no hard links, no /proc.
//
// The runs are of this build's tests/pdf/failing_calls.cpp, or of the
// program that the variable BOGENLAUF_FAILING_CALLS names, started by the
// one BOGENLAUF_FAILING_CALLS_UNDER names if that is set: the Windows build
// under wine (.ci/cross).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_test_support.hpp"

namespace bogenlauf::testing {
namespace {

using folder_contents = std::map<std::string, std::string>;

child_process this_builds_failing_calls()
{
    return program_of_this_build(BOGENLAUF_FAILING_CALLS_PROGRAM, "failing_calls");
}

std::string variable(const char* name)
{
    const char* const value = std::getenv(name);
    return value == nullptr ? "" : value;
}

child_process failing_calls_program()
{
    const std::string program = variable("BOGENLAUF_FAILING_CALLS");
    const std::string starter = variable("BOGENLAUF_FAILING_CALLS_UNDER");
    if (program.empty()) {
        return this_builds_failing_calls();
    }
    if (starter.empty()) {
        return {program, {program}};
    }
    return {starter, {starter, program}};
}

// A fault as the program takes it: the which-th call of that name fails
// with EIO, whose words the line of a failed run then says.
std::string fault(const std::string& call, int which)
{
    return call + ":" + std::to_string(which) + ":EIO";
}

std::string joined(const std::vector<std::string>& faults)
{
    std::string list;
    for (const std::string& each : faults) {
        list += (list.empty() ? "" : ",") + each;
    }
    return list.empty() ? "-" : list;
}

// A system as the runs find it: every call of a name that it refuses, and
// how, as a system that does not have it refuses it.
struct system_kind {
    const char* name;
    const char* refused_call; // or nullptr
    const char* refusal = "";

    [[nodiscard]] std::vector<std::string> forced_faults() const
    {
        if (refused_call == nullptr) {
            return {};
        }
        return {std::string(refused_call) + ":*:" + refusal};
    }
};

void PrintTo(const system_kind& system, std::ostream* os)
{
    *os << system.name;
}

const system_kind as_it_is{"as_it_is", nullptr};
const system_kind without_unnamed_files{"without_unnamed_files", "create_unnamed", "EOPNOTSUPP"};
const system_kind without_hard_links{"without_hard_links", "link", "EPERM"};
const system_kind without_proc{"without_proc", "name_by_proc", "ENOENT"};

struct folder_case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> older; // outputs that have an older file of their name
};

void PrintTo(const folder_case& folder, std::ostream* os)
{
    *os << folder.name;
}

const std::vector<folder_case> folder_cases = {
    {"two_files", {}, {}},
    {"two_files_replacing_both", {}, {"doc-heft-1.pdf", "doc-heft-2.pdf"}},
    {"two_files_replacing_the_second", {}, {"doc-heft-2.pdf"}},
    {"one_file", {"-d"}, {}},
    {"one_file_replacing_it", {"-d"}, {"doc-heft.pdf"}},
};

struct run_outcome {
    folder_contents before;
    folder_contents after;
    program_result result;
    std::vector<std::string> calls;
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string without_carriage_returns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// A run in a folder of its own that holds the document and the older files.
class failing_run {
public:
    failing_run(const folder_case& folder, const system_kind& system, const std::string& document)
        : folder_(folder), system_(system), document_(document)
    {
    }

    [[nodiscard]] std::vector<std::string> outputs() const { return output_names("doc-heft", folder_.options); }

    run_outcome run(const std::vector<std::string>& faults) const
    {
        scratch_folder place;
        write_file(place.path("doc.pdf"), document_);
        for (const std::string& name : folder_.older) {
            write_file(place.path(name), "an older booklet: " + name + "\n");
        }
        scratch_folder list;
        std::vector<std::string> all = system_.forced_faults();
        all.insert(all.end(), faults.begin(), faults.end());
        std::vector<std::string> arguments = {list.path("calls"), joined(all)};
        arguments.insert(arguments.end(), folder_.options.begin(), folder_.options.end());
        arguments.emplace_back("doc.pdf");
        child_process program = failing_calls_program();
        program.working_folder = place.path("");
        run_outcome outcome;
        outcome.before = snapshot(place);
        outcome.result = run_child(program, arguments);
        outcome.result.err = without_carriage_returns(outcome.result.err);
        outcome.after = snapshot(place);
        std::ifstream calls(list.path("calls"));
        for (std::string call; std::getline(calls, call);) {
            outcome.calls.push_back(call);
        }
        return outcome;
    }

private:
    const folder_case& folder_;
    const system_kind& system_;
    std::string document_;
};

bool holds(const folder_contents& folder, const std::string& name)
{
    return folder.count(name) == 1;
}

// What is wrong with the folder after a run that succeeded, compared with
// the booklet of a run without faults.
std::string wrong_after_success(const run_outcome& run, const folder_contents& booklet)
{
    std::string wrong;
    std::set<std::string> warned;
    static const std::regex older_stays(
        R"(bogenlauf-pdf: (\S+): Warnung: ist die bisherige Datei (\S+) und liess sich nicht loeschen: (.*))");
    static const std::regex empty_stays(R"(bogenlauf-pdf: (\S+): Warnung: blieb uebrig und kann geloescht werden)");
    for (const std::string& line : lines_of(run.result.err)) {
        std::smatch named;
        if (std::regex_match(line, named, empty_stays)) {
            if (holds(run.before, named[1]) || !holds(run.after, named[1]) || !run.after.at(named[1]).empty()) {
                wrong += std::string(named[1]) + " is not the empty file of the run it is said to be\n";
            }
            warned.insert(named[1]);
            continue;
        }
        if (!std::regex_match(line, named, older_stays)) {
            wrong += "a line that is no warning about a file left: " + line + "\n";
            continue;
        }
        const std::string aside = named[1];
        const std::string older = named[2];
        if (holds(run.before, aside) || !holds(run.after, aside) || !holds(run.before, older) ||
            run.after.at(aside) != run.before.at(older)) {
            wrong += aside + " is not the older " + older + " it is said to be\n";
        }
        warned.insert(aside);
    }
    for (const auto& [name, bytes] : booklet) {
        if (!holds(run.after, name) || run.after.at(name) != bytes) {
            wrong += name + " is not the booklet's\n";
        }
    }
    for (const auto& [name, bytes] : run.before) {
        if (booklet.count(name) == 0 && (!holds(run.after, name) || run.after.at(name) != bytes)) {
            wrong += name + " changed\n";
        }
    }
    for (const auto& [name, bytes] : run.after) {
        if (!holds(run.before, name) && booklet.count(name) == 0 && warned.count(name) == 0) {
            wrong += name + " was left without a word\n";
        }
    }
    return wrong;
}

// What is wrong with the folder and the one line after a run that failed.
std::string wrong_after_failure(const run_outcome& run, const folder_contents& booklet)
{
    std::string wrong;
    const std::vector<std::string> lines = lines_of(run.result.err);
    if (lines.size() != 1 || lines.front().rfind("bogenlauf-pdf: ", 0) != 0 ||
        lines.front().find(": Ein-/Ausgabefehler") == std::string::npos) {
        return "not one line about the failed call: " + run.result.err;
    }
    // Where the line says the older files are, and which files of the run
    // it says are left.
    std::map<std::string, std::string> kept_aside;
    std::set<std::string> left;
    static const std::regex kept(R"(; die bisherige Datei (\S+) liegt jetzt unter (\S+))");
    static const std::regex left_over(R"(; (\S+) blieb uebrig und kann geloescht werden)");
    for (std::sregex_iterator at(lines.front().begin(), lines.front().end(), kept), end; at != end; ++at) {
        kept_aside[(*at)[1]] = (*at)[2];
    }
    for (std::sregex_iterator at(lines.front().begin(), lines.front().end(), left_over), end; at != end; ++at) {
        left.insert((*at)[1]);
    }
    std::set<std::string> named;
    for (const auto& [name, bytes] : run.before) {
        if (kept_aside.count(name) == 1) {
            const std::string& aside = kept_aside.at(name);
            if (holds(run.before, aside) || !holds(run.after, aside) || run.after.at(aside) != bytes) {
                wrong += aside + " does not hold the older " + name + "\n";
            }
            named.insert(aside);
        } else if (!holds(run.after, name) || run.after.at(name) != bytes) {
            wrong += name + " is not as it was\n";
        }
    }
    for (const std::string& name : left) {
        if (holds(run.before, name) || !holds(run.after, name)) {
            wrong += name + " is said to be left, but is the user's or not there\n";
            continue;
        }
        // Of the run: the booklet, an empty file, or a second name of an
        // older file that is back at its own.
        bool of_the_run = run.after.at(name).empty();
        for (const auto& [output, bytes] : booklet) {
            of_the_run = of_the_run || run.after.at(name) == bytes ||
                         (holds(run.before, output) && run.after.at(name) == run.before.at(output) &&
                          kept_aside.count(output) == 0);
        }
        if (!of_the_run) {
            wrong += name + " is said to be of the run, but is not\n";
        }
        named.insert(name);
    }
    for (const auto& [name, bytes] : run.after) {
        if (!holds(run.before, name) && named.count(name) == 0) {
            wrong += name + " was left without a word\n";
        }
    }
    return wrong;
}

std::string wrong_after(const run_outcome& run, const folder_contents& booklet)
{
    if (run.result.exit_status == 0) {
        return wrong_after_success(run, booklet);
    }
    if (run.result.exit_status == 2) {
        return wrong_after_failure(run, booklet);
    }
    return "status " + std::to_string(run.result.exit_status) + ", signal " + std::to_string(run.result.signal) +
           ": " + run.result.err;
}

// The faults of the calls in the list from `from` on, each as the which-th
// call of its name, with its place in the list; none of the calls that the
// system refuses anyway.
std::vector<std::pair<std::size_t, std::string>> faults_of_calls(const std::vector<std::string>& calls,
                                                                 std::size_t from, const system_kind& system)
{
    std::map<std::string, int> counted;
    std::vector<std::pair<std::size_t, std::string>> faults;
    for (std::size_t at = 0; at < calls.size(); ++at) {
        const int which = ++counted[calls[at]];
        if (at >= from && (system.refused_call == nullptr || calls[at] != system.refused_call)) {
            faults.emplace_back(at, fault(calls[at], which));
        }
    }
    return faults;
}

using failing_case = std::tuple<system_kind, folder_case>;

class failing_calls : public ::testing::TestWithParam<failing_case> {};

TEST_P(failing_calls, leave_the_folder_as_it_was_or_say_what_they_left)
{
    const auto& [system, folder] = GetParam();
    scratch_folder documents;
    make_document(documents.path("doc.pdf"), 1);
    const failing_run runs(folder, system, read_file(documents.path("doc.pdf")));

    const run_outcome clean = runs.run({});
    if (clean.result.exit_status != 0 && std::string_view(system.name) == without_proc.name) {
        GTEST_SKIP() << "a file without a name is linked by its descriptor only with the right to find any file "
                        "(CAP_DAC_READ_SEARCH): "
                     << clean.result.err;
    }
    ASSERT_EQ(clean.result.exit_status, 0) << clean.result.err;
    if (system.refused_call != nullptr &&
        std::find(clean.calls.begin(), clean.calls.end(), system.refused_call) == clean.calls.end()) {
        GTEST_SKIP() << "this system makes no call " << system.refused_call << " to refuse";
    }
    folder_contents booklet;
    for (const std::string& name : runs.outputs()) {
        booklet[name] = clean.after.at(name);
    }

    for (const auto& [first, failing_first] : faults_of_calls(clean.calls, 0, system)) {
        const run_outcome once = runs.run({failing_first});
        EXPECT_EQ(wrong_after(once, booklet), "") << failing_first << "\n" << once.result.err;
        for (const auto& [second, failing_second] : faults_of_calls(once.calls, first + 1, system)) {
            const run_outcome twice = runs.run({failing_first, failing_second});
            EXPECT_EQ(wrong_after(twice, booklet), "")
                << failing_first << ", " << failing_second << "\n"
                << twice.result.err;
        }
    }
}

std::string case_name(const ::testing::TestParamInfo<failing_case>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(runs, failing_calls,
                         ::testing::Combine(::testing::Values(as_it_is, without_unnamed_files, without_hard_links,
                                                              without_proc),
                                            ::testing::ValuesIn(folder_cases)),
                         case_name);

// Where the system has no files without a name, the files being written
// have short temporary names, which a signal that ends the run removes.
TEST(files_under_temporary_names, go_when_a_signal_ends_the_run)
{
    if (!waiting_writes_visible()) {
        GTEST_SKIP() << "this system does not show what a process waits for (/proc/PID/syscall, and not under an emulator)";
    }
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        scratch_folder folder;
        make_document(folder.path("doc.pdf"), 5);
        write_file(folder.path("doc-heft-1.pdf"), "an older booklet that must stay\n");
        const folder_contents before = snapshot(folder);
        child_process program = this_builds_failing_calls();
        program.working_folder = folder.path("");
        program.target = stdout_target::waiting_pipe;
        program.while_output_waits = [&](int child) {
            const std::vector<std::string> names = folder.contents();
            EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                    [](const std::string& name) { return name.rfind(".bogenlauf-", 0) == 0; }),
                      2)
                << "both files are written under temporary names";
            kill(child, signal_number);
        };
        const program_result run = run_child(program, {"-", without_unnamed_files.forced_faults().front(), "doc.pdf"});
        EXPECT_EQ(run.signal, signal_number) << run.err;
        EXPECT_EQ(snapshot(folder), before) << strsignal(signal_number);
    }
}

} // namespace
} // namespace bogenlauf::testing
