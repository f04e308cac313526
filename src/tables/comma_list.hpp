// The comma form of a side: its two pages, then a comma when more of the
// same line follows, or a line end after the last side of the line.
#pragma once

#include "booklet/booklet.hpp"
#include "writer/output.hpp"

namespace bogenlauf {

// The side and the character after it are one print.
inline void write_comma_side(side pages, bool last_of_line)
{
    if (last_of_line) {
        print<"%i,%i\n">(pages.left, pages.right);
    } else {
        print<"%i,%i,">(pages.left, pages.right);
    }
}

} // namespace bogenlauf
