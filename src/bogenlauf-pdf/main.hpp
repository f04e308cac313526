// The whole of bogenlauf-pdf, behind the entry of each system
// (entry_posix.cpp, entry_windows.cpp), which hands over the arguments.
#pragma once

namespace bogenlauf::pdf {

// `arguments` as the user typed them: the bytes of the names on POSIX,
// UTF-8 on Windows. Gives the exit status: 0 when the booklet is written (or the help or the
// version shown), 1 for a wrong command line, 2 for a failure.
int run_program(int argument_count, const char* const* arguments);

} // namespace bogenlauf::pdf
