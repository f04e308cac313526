// The program as a user runs it: argument vectors, the exact output they
// give, and the exit status.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace bogenlauf::testing {
namespace {

// One row of the tables below. The program name is not part of arguments, so an empty vector means
// a start with no arguments at all. Rows are filled by position, so reordering the fields breaks
// them.
struct output_case {
    std::vector<std::string> arguments;
    const char* expected_file; // in tests/expected/
    int exit_status;
};

// Reads the file while the test runs, from a directory fixed at compile time. Several rows share
// one file, so editing it changes what each of them demands.
std::string expected(const char* name)
{
    return read_file(std::string(BOGENLAUF_EXPECTED_DIR) + "/" + name);
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// output_case; without it a failing row would be shown as raw bytes. The quotes keep blanks
// visible, as in ' +12'.
void PrintTo(const output_case& c, std::ostream* os)
{
    *os << "bogenlauf";
    for (const std::string& argument : c.arguments) {
        *os << " '" << argument << "'";
    }
}

class program_output : public ::testing::TestWithParam<output_case> {};

// The help rows pass through the same checks, so the help text too must arrive on stdout with
// nothing on stderr, although its status is 1. EXPECT rather than ASSERT lets one run report all
// three differences.
TEST_P(program_output, matches_expected_file)
{
    const output_case& c = GetParam();
    const program_result result = run_program(c.arguments);
    EXPECT_EQ(result.out, expected(c.expected_file));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, c.exit_status);
}

// Fewer than two arguments give the help screen, whatever the one argument is. That is why -h
// alone ends with 1, while -h after two counts writes HTML and ends with 0.
INSTANTIATE_TEST_SUITE_P(help_screen, program_output, ::testing::Values(
    output_case{{}, "help.txt", 1},
    output_case{{"8"}, "help.txt", 1},
    output_case{{"-h"}, "help.txt", 1}));

// With zero pages -k changes nothing, so the last row shares two_pass_0.txt with the row that has
// no option.
INSTANTIATE_TEST_SUITE_P(two_pass, program_output, ::testing::Values(
    output_case{{"8", "8"}, "two_pass_8.txt", 0},
    output_case{{"8", "8", "-w"}, "two_pass_8_turned.txt", 0},
    output_case{{"1", "12"}, "two_pass_1_to_12.txt", 0},
    output_case{{"0", "0"}, "two_pass_0.txt", 0},
    output_case{{"1000", "1000"}, "two_pass_1000.txt", 0},
    output_case{{"12", "12", "-k"}, "two_pass_12_comma.txt", 0},
    output_case{{"12", "12", "-k", "-w"}, "two_pass_12_comma_turned.txt", 0},
    output_case{{"0", "0", "-k"}, "two_pass_0.txt", 0}));

INSTANTIATE_TEST_SUITE_P(duplex, program_output, ::testing::Values(
    output_case{{"4", "8", "-d"}, "duplex_4_to_8.txt", 0},
    output_case{{"8", "8", "-d", "-w"}, "duplex_8_turned.txt", 0},
    output_case{{"8", "12", "-d", "-k"}, "duplex_8_to_12_comma.txt", 0},
    output_case{{"0", "0", "-d"}, "duplex_0.txt", 0},
    output_case{{"0", "0", "-d", "-k"}, "duplex_0.txt", 0}));

INSTANTIATE_TEST_SUITE_P(html, program_output, ::testing::Values(
    output_case{{"8", "8", "-ht"}, "html_fragment_8.txt", 0},
    output_case{{"4", "4", "-ht", "-w"}, "html_fragment_4_turned.txt", 0},
    output_case{{"8", "8", "-ht", "-d"}, "html_fragment_duplex_8.txt", 0},
    output_case{{"0", "0", "-ht"}, "html_fragment_0.txt", 0},
    output_case{{"0", "0", "-ht", "-d"}, "html_fragment_duplex_0.txt", 0},
    output_case{{"5", "10", "-h"}, "html_document_5_to_10.txt", 0},
    // An option in a page-count position is honoured and counts 0.
    output_case{{"-h", "8", "8"}, "html_document_0_to_8.txt", 0}));

// Argument vectors that must give the same output as a simpler one.
INSTANTIATE_TEST_SUITE_P(same_as_simpler, program_output, ::testing::Values(
    output_case{{"5", "5"}, "two_pass_8.txt", 0},         // rounded up to a whole booklet
    output_case{{"7", "-8"}, "two_pass_8.txt", 0},        // a sign is dropped
    output_case{{"8", "8", "-H"}, "two_pass_8.txt", 0},   // options are case-sensitive
    output_case{{"8", "8", "-x", "9"}, "two_pass_8.txt", 0}, // unknown and surplus arguments are ignored
    output_case{{"12", "1"}, "two_pass_1_to_12.txt", 0},  // either order
    output_case{{"12abc", "1"}, "two_pass_1_to_12.txt", 0}, // digits up to the first other character
    output_case{{" +12", "1"}, "two_pass_1_to_12.txt", 0},
    output_case{{"x", "0"}, "two_pass_0.txt", 0},         // no digits count 0
    output_case{{"0", "0", "-w", "-k", "-w"}, "two_pass_0_turned.txt", 0},
    output_case{{"8", "8", "-d", "-d"}, "duplex_8.txt", 0},
    output_case{{"8", "-h"}, "two_pass_0_to_8.txt", 0},   // two arguments: no option is looked at
    output_case{{"10", "5", "-h"}, "html_document_5_to_10.txt", 0}, // the title shows the counts as read
    output_case{{"-5", "10", "-h"}, "html_document_5_to_10.txt", 0},
    output_case{{"8", "8", "-h", "-ht"}, "html_fragment_8.txt", 0}, // no frame with -ht, in either order
    output_case{{"8", "8", "-ht", "-h"}, "html_fragment_8.txt", 0},
    output_case{{"8", "8", "-h", "-k"}, "two_pass_8_comma.txt", 0}, // -k wins over HTML
    output_case{{"8", "8", "-k", "-ht"}, "two_pass_8_comma.txt", 0}));

TEST(help_screen, names_the_program_when_started_without_a_name)
{
    // The skip leaves the test here, so the run below never happens under an emulator.
    if (runs_in_emulator()) {
        GTEST_SKIP() << "an emulator always starts the program with a name";
    }
    // The last argument asks for a start without a program name; the target is spelled out only to
    // reach that parameter.
    const program_result result = run_program({}, stdout_target::captured, true);
    EXPECT_EQ(result.out, expected("help.txt"));
    EXPECT_EQ(result.exit_status, 1);
}

TEST(page_count_out_of_range, is_rejected_before_any_output)
{
    // 2147483644 is the largest multiple of four in a signed 32-bit integer. 2147483645 still
    // fits, but rounding up gives 2147483648, one too many. Dropping the sign of -2147483648 gives
    // that same number, and the last value exceeds even 64 bits.
    for (const char* count : {"2147483645", "-2147483648", "99999999999999999999999"}) {
        const program_result result = run_program({"1", count});
        EXPECT_EQ(result.out, "") << count;
        EXPECT_EQ(result.exit_status, 2) << count;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It also rejects an empty message.
        EXPECT_EQ(result.err.rfind("bogenlauf: ", 0), 0U) << result.err;
        EXPECT_NE(result.err.find("2147483644"), std::string::npos) << result.err;
        // The first line feed must be the last character. An empty message would pass here, as
        // both sides become npos, so the prefix check is needed too.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
}

TEST(page_count_out_of_range, largest_booklet_is_written_in_full_numbers)
{
    // The full output would be enormous, so the reader leaves early and SIGPIPE is the expected
    // end.
    const program_result result = run_program({"2147483641", "2147483644", "-d"}, stdout_target::reader_stops_early);
    EXPECT_EQ(result.signal, SIGPIPE);
    const program_result head = run_program({"2147483644", "2147483644", "-k"}, stdout_target::reader_stops_early);
    // Only the beginning of the output can be checked. The first pair adds up to the page count
    // plus one: 1073741824 + 1073741821 = 2147483645, close to the integer limit.
    EXPECT_NE(head.out.find("Seitenzahl: 2147483644\n\n1073741824,1073741821,1073741826,"), std::string::npos)
        << head.out;
}

struct write_failure_case {
    std::vector<std::string> arguments;
    stdout_target target;
};

void PrintTo(const write_failure_case& c, std::ostream* os)
{
    // The enumerator's value is the index, so the names must follow the order of stdout_target. A
    // value of 5 or more would read past the end unchecked.
    static constexpr std::array<const char*, 5> targets = {"captured", "/dev/full", "closed stdout", "broken pipe",
                                                            "reader leaving early"};
    *os << "bogenlauf";
    for (const std::string& argument : c.arguments) {
        *os << " '" << argument << "'";
    }
    *os << " > " << targets[static_cast<std::size_t>(c.target)];
}

class write_failure : public ::testing::TestWithParam<write_failure_case> {};

// The words of each failure, in ASCII as the tables are, the same as
// bogenlauf-pdf's for the same error.
std::string failure_line(stdout_target target)
{
    // The numbers come from the errno macros because they differ between platforms.
    switch (target) {
    case stdout_target::full_device:
        return "kein Platz mehr auf dem Datentraeger (Fehler " + std::to_string(ENOSPC) + ")";
    case stdout_target::closed:
        return "nicht zum Schreiben geoeffnet (Fehler " + std::to_string(EBADF) + ")";
    case stdout_target::broken_pipe:
    // Shares the broken pipe text so that each path returns a string; the rows below use only the
    // three named targets.
    default:
        return "der Empfaenger hat die Verbindung beendet (Fehler " + std::to_string(EPIPE) + ")";
    }
}

// Signal 0 means the program ended by itself. POSIX reports EPIPE only to a process that SIGPIPE
// does not kill, so the broken_pipe rows depend on that.
TEST_P(write_failure, ends_with_status_2_and_one_message)
{
    const program_result result = run_program(GetParam().arguments, GetParam().target);
    EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "bogenlauf: Ausgabe fehlgeschlagen: " + failure_line(GetParam().target) + "\n");
}

// The rows without arguments show that a failed write turns the help screen's status 1 into 2.
// Short output may fail only at the final flush, while 10000 pages can fail midway.
INSTANTIATE_TEST_SUITE_P(every_writer, write_failure, ::testing::Values(
    write_failure_case{{}, stdout_target::full_device},
    write_failure_case{{"8", "8"}, stdout_target::full_device},
    write_failure_case{{"0", "10000"}, stdout_target::full_device},
    write_failure_case{{"0", "10000", "-d", "-k"}, stdout_target::full_device},
    write_failure_case{{"0", "10000", "-h"}, stdout_target::full_device},
    write_failure_case{{"8", "8", "-ht"}, stdout_target::full_device},
    write_failure_case{{}, stdout_target::closed},
    write_failure_case{{"8", "8"}, stdout_target::closed},
    write_failure_case{{"0", "10000"}, stdout_target::broken_pipe},
    write_failure_case{{"0", "2147483644"}, stdout_target::broken_pipe}));

// Same arguments as the last row above, but here the signal ends the program, which leaves no
// chance for a message. The huge count keeps it writing when the reader leaves.
TEST(write_failure, reader_leaving_early_ends_the_program_by_sigpipe)
{
    const program_result result = run_program({"0", "2147483644"}, stdout_target::reader_stops_early);
    EXPECT_EQ(result.signal, SIGPIPE);
    EXPECT_EQ(result.err, "");
}

} // namespace
} // namespace bogenlauf::testing
