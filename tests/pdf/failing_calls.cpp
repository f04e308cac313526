// bogenlauf-pdf with chosen calls of its platform layer made to fail, for the
// tests of what a run leaves in its folder whichever of its calls fail:
//   failing_calls CALLS FAULTS [ARGUMENTS...]
// runs bogenlauf-pdf with ARGUMENTS. Every call the platform layer is about
// to make is written to the file CALLS as a line of its name ("-": to no
// file), whether it is made or not. FAULTS is "-" or faults separated by
// commas, each CALL:WHICH:ERROR: the WHICH-th call of that name, counted
// from 1, or every one for "*", fails with the errno value of that name,
// unmade. Builds for POSIX and for Windows alike.
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bogenlauf-pdf/main.hpp"
#include "bogenlauf-pdf/platform_calls.hpp"

namespace {

using bogenlauf::pdf::platform::call;

constexpr std::array<std::pair<call, std::string_view>, 9> call_names{{
    {call::create_unnamed, "create_unnamed"},
    {call::create_named, "create_named"},
    {call::name_by_proc, "name_by_proc"},
    {call::name_by_descriptor, "name_by_descriptor"},
    {call::link, "link"},
    {call::rename, "rename"},
    {call::remove, "remove"},
    {call::sync_file, "sync_file"},
    {call::sync_folder, "sync_folder"},
}};

constexpr std::array<std::pair<std::string_view, int>, 6> error_names{{
    {"EIO", EIO},
    {"EPERM", EPERM},
    {"ENOENT", ENOENT},
    {"EOPNOTSUPP", EOPNOTSUPP},
    {"EACCES", EACCES},
    {"ENOSPC", ENOSPC},
}};

struct fault {
    call failing;
    int which; // 0 for every one
    int error;
};

std::vector<fault> faults;
std::array<int, call_names.size()> calls_made{};
std::FILE* call_list = nullptr;

std::size_t index_of(call made)
{
    std::size_t at = 0;
    while (call_names.at(at).first != made) {
        ++at;
    }
    return at;
}

int before_call(call made)
{
    const std::size_t at = index_of(made);
    const int which = ++calls_made.at(at);
    if (call_list != nullptr) {
        std::fprintf(call_list, "%.*s\n", static_cast<int>(call_names.at(at).second.size()),
                     call_names.at(at).second.data());
        std::fflush(call_list);
    }
    for (const fault& planned : faults) {
        if (planned.failing == made && (planned.which == 0 || planned.which == which)) {
            return planned.error;
        }
    }
    return 0;
}

bool read_fault(std::string_view text, fault& read)
{
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    const std::string_view name = text.substr(0, first);
    const std::string_view which = text.substr(first + 1, second - first - 1);
    const std::string_view error = text.substr(second + 1);
    bool known_call = false;
    for (const auto& [each, each_name] : call_names) {
        if (each_name == name) {
            read.failing = each;
            known_call = true;
        }
    }
    bool known_error = false;
    for (const auto& [each_name, value] : error_names) {
        if (each_name == error) {
            read.error = value;
            known_error = true;
        }
    }
    if (which == "*") {
        read.which = 0;
    } else if (which.empty() || which.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    } else {
        read.which = std::stoi(std::string(which));
    }
    return known_call && known_error && (which == "*" || read.which > 0);
}

bool read_faults(std::string_view list)
{
    if (list == "-") {
        return true;
    }
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        fault read{};
        if (!read_fault(list.substr(0, comma), read)) {
            return false;
        }
        faults.push_back(read);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return true;
}

} // namespace

int main(int argument_count, char** arguments)
{
    constexpr int unusable = 125;
    if (argument_count < 3 || !read_faults(arguments[2])) {
        std::fputs("usage: failing_calls CALLS FAULTS [ARGUMENTS...], each fault CALL:WHICH:ERROR\n", stderr);
        return unusable;
    }
    if (std::string_view(arguments[1]) != "-" && (call_list = std::fopen(arguments[1], "wb")) == nullptr) {
        std::fputs("failing_calls: cannot write the list of calls\n", stderr);
        return unusable;
    }
    bogenlauf::pdf::platform::before_call = before_call;
    std::vector<const char*> program_arguments{arguments[0]};
    program_arguments.insert(program_arguments.end(), arguments + 3, arguments + argument_count);
    program_arguments.push_back(nullptr);
    return bogenlauf::pdf::run_program(argument_count - 2, program_arguments.data());
}
