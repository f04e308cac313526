// A file's name as one word of a command that the user pastes into the
// shell of their system, so that it runs as it is pasted.
#pragma once

#include <string>
#include <string_view>

namespace bogenlauf::pdf {

// For a POSIX shell.
std::string posix_shell_word(std::string_view name);

// For cmd.exe, and for a program's reading of the command line it gets
// from there.
std::string cmd_word(std::string_view name);

// For this system's shell: cmd.exe on Windows, else a POSIX shell.
std::string shell_word(std::string_view name);

} // namespace bogenlauf::pdf
