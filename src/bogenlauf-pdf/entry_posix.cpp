// The arguments come as the terminal wrote them, in the locale's character
// set, and name the files in the bytes the system knows them by.
#include "bogenlauf-pdf/main.hpp"

int main(int argument_count, char** arguments)
{
    return bogenlauf::pdf::run_program(argument_count, arguments);
}
