// Windows hands the command line over in UTF-16 to wmain (linked with
// -municode); in the code page that main would get, a name such as
// "Gemeindebrief-März.pdf" could be lost. The program takes UTF-8, which
// holds every name.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "bogenlauf-pdf/main.hpp"

namespace {

std::string in_utf8(const wchar_t* argument)
{
    const int length = static_cast<int>(std::wcslen(argument));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, argument, length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argument, length, converted.data(), bytes, nullptr, nullptr);
    return converted;
}

} // namespace

int wmain(int argument_count, wchar_t** arguments)
{
    std::vector<std::string> converted;
    std::vector<const char*> pointers;
    converted.reserve(static_cast<std::size_t>(argument_count));
    pointers.reserve(converted.capacity() + 1);
    for (int at = 0; at < argument_count; ++at) {
        converted.push_back(in_utf8(arguments[at]));
    }
    for (const std::string& argument : converted) {
        pointers.push_back(argument.c_str());
    }
    pointers.push_back(nullptr);
    return bogenlauf::pdf::run_program(argument_count, pointers.data());
}
