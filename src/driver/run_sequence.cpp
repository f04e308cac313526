/*
 * Writes the text of one run: the banner, a notice on how paper lies in the printer, then a block
 * for each booklet size in steps of four pages, with the duplex or the two-pass table as the
 * settings ask.
 */
#include "driver/run_sequence.hpp"

#include "driver/command_line.hpp"
#include "driver/output.hpp"
#include "tables/tables.hpp"

namespace bogenlauf {

namespace {

void write_orientation_notice(const run_settings& settings)
{
    if (settings.paper_turned) {
        print<"\nVersion fuer Drucker, bei denen die zu bedruckende Seite\nim Papiermagazin OBEN liegt.\n">();
    } else {
        print<"\nVersion fuer Drucker, bei denen die zu bedruckende Seite\nim Papiermagazin UNTEN liegt.\n">();
    }
}

void write_booklet(const run_settings& settings, std::int32_t booklet_size)
{
    print<"\nSeitenzahl: %i\n\n">(booklet_size);
    if (settings.duplex) {
        write_duplex_table(settings, booklet_size);
    } else {
        write_two_pass_table(settings, booklet_size);
    }
    print<"----------------------------------------------------------\n">();
}

} // namespace

void write_booklet_tables(const run_settings& settings)
{
    write_banner();
    write_orientation_notice(settings);
    // With both ends rounded up to multiples of 4, steps of 4 from `first` meet `last` exactly,
    // which the loop needs to end; lowest must not exceed highest. A range of 5 to 10 writes 8 and
    // 12.
    const std::int32_t first = round_up_to_multiple(settings.lowest, 4);
    const std::int32_t last = round_up_to_multiple(settings.highest, 4);
    // Steps only while below the last size, so that the largest accepted
    // size never steps past the 32-bit range.
    for (std::int32_t booklet_size = first;; booklet_size += 4) {
        write_booklet(settings, booklet_size);
        if (booklet_size == last) {
            break;
        }
    }
}

} // namespace bogenlauf
