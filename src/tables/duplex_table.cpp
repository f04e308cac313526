#include "driver/output.hpp"
#include "tables/booklet.hpp"
#include "tables/tables.hpp"

namespace bogenlauf {

void write_duplex_table(const run_settings& settings, std::int32_t booklet_size)
{
    const std::int32_t sheets = sheet_count(booklet_size);
    for (std::int32_t row = 1; row <= sheets; ++row) {
        const std::int32_t sheet = sheets - row;
        const side outside = outside_of_sheet(booklet_size, sheet);
        const side inside = inside_of_sheet(booklet_size, sheet);
        if (settings.comma_list) {
            // The whole table is one line of page numbers.
            print<"%i,%i">(outside.left, outside.right);
            output::put_char(',');
            print<"%i,%i">(inside.left, inside.right);
            output::put_char(row == sheets ? '\n' : ',');
        } else {
            print<"Blatt: %3i \tLinks: %3i \tRechts: %3i \tSumme: %3i\n">(row, outside.left, outside.right, outside.sum());
            print<"\t\tLinks: %3i \tRechts: %3i \tSumme: %3i\n">(inside.left, inside.right, inside.sum());
        }
    }
}

} // namespace bogenlauf
