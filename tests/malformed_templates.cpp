// Templates the compiler must refuse; compiled once per case by the tests,
// each expected to fail, and once as case 0, which must compile.
#include <cstdint>

#include "writer/output.hpp"

void write_case()
{
    const std::int32_t page = 1;
#if MALFORMED_CASE == 0
    bogenlauf::print<"Seite %3i von %s, 100%%\n">(page, "zwei");
#elif MALFORMED_CASE == 1
    bogenlauf::print<"Seite %d\n">(page); // a conversion that is not known
#elif MALFORMED_CASE == 2
    bogenlauf::print<"Seite %i von %i\n">(page); // too few values
#elif MALFORMED_CASE == 3
    bogenlauf::print<"Seite %i\n">("eins"); // a text for an integer
#elif MALFORMED_CASE == 4
    bogenlauf::print<"Seite %3s\n">("eins"); // a width for a text
#elif MALFORMED_CASE == 5
    bogenlauf::print<"100%">(); // a lone percent sign at the end
#elif MALFORMED_CASE == 6
    bogenlauf::print<"Seite %i\n">(std::int64_t{page}); // not a 32-bit page count
#endif
}
