#include "program_runner.hpp"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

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

// Pointers into the words as execve takes them, ending in a null pointer.
std::vector<char*> pointer_vector(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The parent's environment with the child's own variables in place of
// those of their names.
std::vector<std::string> environment_with(const std::vector<std::string>& own)
{
    std::vector<std::string> variables = own;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(own.begin(), own.end(),
                                          [&](const std::string& mine) { return mine.rfind(name, 0) == 0; });
        if (!replaced) {
            variables.emplace_back(entry);
        }
    }
    return variables;
}

// What the child executes, made before it is started: after _Fork it may
// make only async-signal-safe calls, and allocating memory is none.
struct prepared_program {
    prepared_program(const child_process& child, const std::vector<std::string>& arguments)
        : words(child.leading_words), variables(environment_with(child.environment))
    {
        words.insert(words.end(), arguments.begin(), arguments.end());
        argv = pointer_vector(words);
        envp = pointer_vector(variables);
    }

    std::vector<std::string> words;
    std::vector<std::string> variables;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

[[noreturn]] void exec_child(const child_process& child, const prepared_program& program)
{
    if (child.file_size_limit > 0) {
        const auto most_bytes = static_cast<rlim_t>(child.file_size_limit);
        const rlimit limit{most_bytes, most_bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (child.bound_by_file_modes && geteuid() == 0 && !give_up_power_over_file_modes()) {
        _exit(status_file_modes_not_binding);
    }
    if (!child.working_folder.empty() && chdir(child.working_folder.c_str()) != 0) {
        _exit(127);
    }
    alarm(timeout_seconds);
    execvpe(child.executable.c_str(), program.argv.data(), program.envp.data());
    _exit(127);
}

// Fills the pipe until a write would wait; the pipe itself waits again
// afterwards.
std::size_t fill(int pipe_input)
{
    const int flags = fcntl(pipe_input, F_GETFL);
    fcntl(pipe_input, F_SETFL, flags | O_NONBLOCK);
    const std::array<char, 4096> filling{};
    std::size_t filled = 0;
    ssize_t written = 0;
    while ((written = write(pipe_input, filling.data(), filling.size())) > 0) {
        filled += static_cast<std::size_t>(written);
    }
    fcntl(pipe_input, F_SETFL, flags);
    return filled;
}

// Whether the child sits in a write to its standard output, as Linux shows
// a process's system call in progress.
bool waits_to_write_output(pid_t child)
{
    std::ifstream call("/proc/" + std::to_string(child) + "/syscall");
    std::string line;
    std::getline(call, line);
    return line.rfind(std::to_string(SYS_write) + " 0x1 ", 0) == 0;
}

// Until the child waits to write, or has ended.
void await_write(pid_t child)
{
    while (!waits_to_write_output(child)) {
        siginfo_t state{};
        if (waitid(P_PID, static_cast<id_t>(child), &state, WEXITED | WNOHANG | WNOWAIT) == 0 && state.si_pid != 0) {
            return;
        }
        usleep(2000);
    }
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
    case stdout_target::waiting_pipe:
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
    const bool uses_pipe = target == stdout_target::broken_pipe || target == stdout_target::reader_stops_early ||
                           target == stdout_target::waiting_pipe;
    if (uses_pipe && pipe(pipe_ends.data()) != 0) {
        throw std::runtime_error("cannot create a pipe");
    }
    const std::size_t filled = target == stdout_target::waiting_pipe ? fill(pipe_ends[1]) : 0;
    const prepared_program program(child, arguments);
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
        exec_child(child, program);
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
        if (target == stdout_target::waiting_pipe) {
            await_write(started);
            child.while_output_waits(started);
            result.out = read_all(pipe_ends[0]).substr(filled);
        } else {
            close(pipe_ends[0]);
        }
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

bool waiting_writes_visible()
{
    // Under qemu-user it shows the emulator's own calls, numbered as this
    // machine numbers them.
    return !runs_in_emulator() && std::ifstream("/proc/self/syscall").good();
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
