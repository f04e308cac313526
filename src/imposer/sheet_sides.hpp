// What the imposer puts on the sides of a sheet: the document's pages on
// either half, which way up, and how far towards the fold.
#pragma once

#include "booklet/booklet.hpp"

namespace bogenlauf::imposer {

struct sheet_side {
    side pages;   // the document page on the left and on the right half, 0 for a blank half
    bool turned;  // by 180 degrees as a whole
    double shift; // of both pages towards the fold, in points
};

// One sheet with both its sides.
struct printed_sheet {
    sheet_side outside;
    sheet_side inside;
};

} // namespace bogenlauf::imposer
