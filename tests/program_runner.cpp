#include "program_runner.hpp"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bogenlauf::testing {

namespace {

constexpr unsigned timeout_seconds = 20;

// An unlinked temporary file: the descriptor is all that is left of it.
int anonymous_file()
{
    std::string path = "/tmp/bogenlauf-test-XXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) {
        throw std::runtime_error("cannot create a temporary file");
    }
    unlink(path.c_str());
    return descriptor;
}

std::string read_all(int descriptor)
{
    lseek(descriptor, 0, SEEK_SET);
    std::string text;
    std::array<char, 65536> chunk{};
    ssize_t got = 0;
    while ((got = read(descriptor, chunk.data(), chunk.size())) > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(descriptor);
    return text;
}

// Root reads and writes past the file modes by two capabilities; without
// them in the bounding set, the program started next does not get them.
bool give_up_power_over_file_modes()
{
    return prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
           prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

// The program, behind the emulator and its options where it was built for
// another machine.
constexpr std::array program_command{BOGENLAUF_PROGRAM_COMMAND};

// Pointers into the words as execv takes them, ending in a null pointer.
std::vector<char*> argument_vector(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

[[noreturn]] void exec_child(const child_process& child, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = child.leading_words;
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = argument_vector(words);
    if (child.file_size_limit > 0) {
        const auto most_bytes = static_cast<rlim_t>(child.file_size_limit);
        const rlimit limit{most_bytes, most_bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (child.bound_by_file_modes && geteuid() == 0 && !give_up_power_over_file_modes()) {
        _exit(status_file_modes_not_binding);
    }
    alarm(timeout_seconds);
    execvp(child.executable.c_str(), argv.data());
    _exit(127);
}

void set_up_child_stdout(stdout_target target, int captured, const std::array<int, 2>& pipe_ends)
{
    switch (target) {
    case stdout_target::captured:
        dup2(captured, STDOUT_FILENO);
        break;
    case stdout_target::full_device: {
        const int full = open("/dev/full", O_WRONLY);
        dup2(full, STDOUT_FILENO);
        break;
    }
    case stdout_target::closed:
        close(STDOUT_FILENO);
        break;
    case stdout_target::broken_pipe:
    case stdout_target::reader_stops_early:
        dup2(pipe_ends[1], STDOUT_FILENO);
        break;
    }
    if (pipe_ends[0] >= 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
    }
    static_cast<void>(std::signal(SIGPIPE, target == stdout_target::broken_pipe ? SIG_IGN : SIG_DFL));
}

} // namespace

program_result run_child(const child_process& child, const std::vector<std::string>& arguments)
{
    const stdout_target target = child.target;
    const int captured_out = anonymous_file();
    const int captured_err = anonymous_file();
    std::array<int, 2> pipe_ends{-1, -1};
    const bool uses_pipe = target == stdout_target::broken_pipe || target == stdout_target::reader_stops_early;
    if (uses_pipe && pipe(pipe_ends.data()) != 0) {
        throw std::runtime_error("cannot create a pipe");
    }
    // _Fork, not fork: under qemu-user an i686 child hangs in fork's handlers
    // before it gets to exec. The child needs none of them: it only sets up
    // its descriptors, limits and signals and executes the program.
    const pid_t started = _Fork();
    if (started < 0) {
        throw std::runtime_error("cannot start the program");
    }
    if (started == 0) {
        dup2(captured_err, STDERR_FILENO);
        set_up_child_stdout(target, captured_out, pipe_ends);
        exec_child(child, arguments);
    }
    program_result result;
    if (uses_pipe) {
        close(pipe_ends[1]);
        if (target == stdout_target::reader_stops_early) {
            std::array<char, 4096> first_bytes{};
            std::size_t got = 0;
            ssize_t part = 0;
            while (got < first_bytes.size() &&
                   (part = read(pipe_ends[0], first_bytes.data() + got, first_bytes.size() - got)) > 0) {
                got += static_cast<std::size_t>(part);
            }
            result.out.assign(first_bytes.data(), got);
        }
        close(pipe_ends[0]);
    }
    int status = 0;
    waitpid(started, &status, 0);
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    if (uses_pipe) {
        close(captured_out);
    } else {
        result.out = read_all(captured_out);
    }
    result.err = read_all(captured_err);
    return result;
}

bool runs_in_emulator()
{
    return program_command.size() > 1;
}

child_process program_of_this_build(const std::string& path, const std::string& name)
{
    if (!runs_in_emulator()) {
        return {path, {name}};
    }
    // The emulator's words, then qemu-user's -0, which hands the program the
    // name instead of its path, as a shell would.
    child_process child{program_command.front(), {program_command.begin(), program_command.end() - 1}};
    child.leading_words.insert(child.leading_words.end(), {"-0", name, path});
    return child;
}

program_result run_program(const std::vector<std::string>& arguments, stdout_target target, bool without_name)
{
    child_process program = program_of_this_build(program_command.back(), "bogenlauf");
    program.target = target;
    if (without_name && !runs_in_emulator()) {
        program.leading_words.clear();
    }
    return run_child(program, arguments);
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace bogenlauf::testing
