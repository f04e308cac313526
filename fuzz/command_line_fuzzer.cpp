// Feeds arbitrary argument vectors through the command-line reading and a
// whole run. The input is split at NUL bytes into the argument vector, its
// first entry standing for the program name; output goes to /dev/null.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bogenlauf/command_line.hpp"
#include "bogenlauf/run_sequence.hpp"
#include "writer/output.hpp"

namespace {

// Rows a run would write: every booklet size n of the range has n / 2.
std::int64_t rows_to_write(const bogenlauf::run_settings& settings)
{
    const std::int64_t first = bogenlauf::round_up_to_multiple(settings.lowest, 4);
    const std::int64_t last = bogenlauf::round_up_to_multiple(settings.highest, 4);
    const std::int64_t sizes = (last - first) / 4 + 1;
    return sizes * (first + last) / 4;
}

// Keeps one run to a few megabytes, so that the fuzzer tries many inputs a
// second; a single booklet can still reach five-digit page numbers.
constexpr std::int64_t most_rows = 40000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        return 1;
    }
    bogenlauf::output::open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments;
    if (size > 0) {
        arguments.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0) {
                arguments.emplace_back();
            } else {
                arguments.back().push_back(static_cast<char>(data[i]));
            }
        }
    }
    std::vector<const char*> vector;
    for (const std::string& argument : arguments) {
        vector.push_back(argument.c_str());
    }
    vector.push_back(nullptr);

    const auto settings = bogenlauf::read_command_line(static_cast<int>(arguments.size()), vector.data());
    if (settings && !settings->help_shown && rows_to_write(*settings) <= most_rows) {
        bogenlauf::write_booklet_tables(*settings);
    }
    bogenlauf::output::flush();
    return 0;
}
