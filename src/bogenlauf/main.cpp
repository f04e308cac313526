// Program entry: the help screen (status 1) or a run (status 0); a rejected
// page count or a failed write ends with status 2.
#include "bogenlauf/command_line.hpp"
#include "writer/output.hpp"
#include "bogenlauf/run_sequence.hpp"

int main(int argument_count, char** arguments)
{
    bogenlauf::output::open();
    const auto settings = bogenlauf::read_command_line(argument_count, arguments);
    int status = 2;
    if (settings && settings->help_shown) {
        status = 1;
    } else if (settings) {
        bogenlauf::write_booklet_tables(*settings);
        status = 0;
    }
    bogenlauf::output::finish();
    return status;
}
