#include "driver/output.hpp"
#include "html/html_blocks.hpp"
#include "tables/booklet.hpp"
#include "tables/tables.hpp"

namespace bogenlauf {

namespace {

// In HTML the row number spans both rows of a sheet.
constexpr block<"Blatt: %3i \tLinks: %3i \tRechts: %3i \tSumme: %3i\n",
                "<tr>\n<td rowspan=\"2\">%3i</td>\n<td>%3i</td>\n<td>%3i</td>\n<td class=\"summe\">%3i</td>\n</tr>\n\n">
    outside_row;

constexpr block<"\t\tLinks: %3i \tRechts: %3i \tSumme: %3i\n",
                "<tr>\n<td>%3i</td>\n<td>%3i</td>\n<td class=\"summe\">%3i</td>\n</tr>\n\n">
    inside_row;

} // namespace

void write_duplex_table(const run_settings& settings, std::int32_t booklet_size)
{
    if (settings.html) {
        write_html_table_head();
    }
    const std::int32_t sheets = sheet_count(booklet_size);
    for (std::int32_t row = 1; row <= sheets; ++row) {
        const std::int32_t sheet = sheets - row;
        const side outside = outside_of_sheet(booklet_size, sheet);
        const side inside = inside_of_sheet(booklet_size, sheet);
        if (settings.comma_list) {
            // The whole table is one line of page numbers.
            print<"%i,%i">(outside.left, outside.right);
            put_char(',');
            print<"%i,%i">(inside.left, inside.right);
            put_char(row == sheets ? '\n' : ',');
        } else {
            print(outside_row, settings.html, row, outside.left, outside.right, outside.sum());
            print(inside_row, settings.html, inside.left, inside.right, inside.sum());
        }
    }
    if (settings.html) {
        write_html_table_end();
    }
}

} // namespace bogenlauf
