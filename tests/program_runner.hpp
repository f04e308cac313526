// Runs programs as child processes, the way a shell would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bogenlauf::testing {

// Where the child's standard output goes.
enum class stdout_target {
    captured,          // a file, read back afterwards
    full_device,       // /dev/full: every write fails with ENOSPC
    closed,            // no descriptor 1 at all
    broken_pipe,       // a pipe nobody reads, SIGPIPE ignored: writes fail with EPIPE
    reader_stops_early, // a pipe whose reader takes the first 4 KiB and leaves, SIGPIPE at its default
    // A pipe filled to the brim before the child starts: the child's first
    // write waits until while_output_waits has run; what it writes then is
    // captured.
    waiting_pipe
};

struct program_result {
    std::string out;
    std::string err;
    int exit_status = -1; // -1 when the child ended by a signal
    int signal = 0;       // the signal that ended it, or 0
};

// A child process to start.
struct child_process {
    std::string executable; // a path, or a name looked up on PATH
    // Its argument vector before the arguments: the name it is started
    // under, or the emulator's words; none for an empty argument vector.
    std::vector<std::string> leading_words;
    stdout_target target = stdout_target::captured;
    std::uint64_t file_size_limit = 0; // the most bytes the child may write to a file; 0 for no limit
    // A child of root is refused what the file modes refuse, as any other
    // user's would be.
    bool bound_by_file_modes = false;
    // Its own variables as NAME=VALUE, in place of the parent's of those
    // names; the parent's environment stays as it is.
    std::vector<std::string> environment{};
    std::string working_folder{}; // empty: the parent's
    // With stdout_target::waiting_pipe: called with the child's process id
    // while the child waits to write; it may end the child.
    std::function<void(int)> while_output_waits{};
};

// The status of a child that could not give up root's power over file
// modes.
inline constexpr int status_file_modes_not_binding = 125;

// Runs the child with `arguments`; a child still running after the timeout
// is killed, which shows as signal SIGALRM.
program_result run_child(const child_process& child, const std::vector<std::string>& arguments);

// A program of this build at `path`, started under `name`: through the
// emulator where it was built for another machine.
child_process program_of_this_build(const std::string& path, const std::string& name);

// Runs bogenlauf with `arguments` (argv[0] is "bogenlauf", or with
// `without_name` an empty argument vector), through the emulator if there is
// one.
program_result run_program(const std::vector<std::string>& arguments,
                           stdout_target target = stdout_target::captured, bool without_name = false);

// Whether this system shows what a process waits for, as
// stdout_target::waiting_pipe needs.
bool waiting_writes_visible();

// Whether the program runs in an emulator (CMAKE_CROSSCOMPILING_EMULATOR),
// which always gives it an argument vector with a name.
bool runs_in_emulator();

std::string read_file(const std::string& path);

} // namespace bogenlauf::testing
