// The settings of one run, read from the command line once and only read
// afterwards by every writer.
#pragma once

#include <cstdint>

namespace bogenlauf {

struct run_settings {
    bool help_shown = false;    // fewer than two arguments: the help screen was written, nothing follows
    bool html = false;          // "-h" or "-ht": every block in its HTML form
    bool html_fragment = false; // "-ht": HTML without the document frame
    bool duplex = false;        // "-d": duplex tables instead of two-pass tables
    bool comma_list = false;    // "-k": sheet rows as comma-separated page lists; clears html
    bool paper_turned = false;  // "-w": the tray holds the side to be printed on top
    std::int32_t lowest = 0;    // the smaller page count, not negative
    std::int32_t highest = 0;   // the larger page count, not negative
};

} // namespace bogenlauf
