/*
 * Writes the table for printing on both sides, where each sheet gives its outside and then its
 * inside. The comma form is tested first and returns, so it wins when html is set as well.
 * Otherwise each block holds a plain and an HTML form of the same row, and the html flag picks
 * one.
 */
#include "writer/output.hpp"
#include "tables/html_blocks.hpp"
#include "tables/comma_list.hpp"
#include "booklet/printing_order.hpp"
#include "tables/tables.hpp"

namespace bogenlauf {

namespace {

// In HTML the row number spans both rows of a sheet.
constexpr block<"Blatt: %3i \tLinks: %3i \tRechts: %3i \tSumme: %3i\n",
                "<tr>\n<td rowspan=\"2\">%3i</td>\n<td>%3i</td>\n<td>%3i</td>\n<td class=\"summe\">%3i</td>\n</tr>\n\n">
    outside_row;

// One value fewer than outside_row: the sheet number above already fills the first column of this
// row.
constexpr block<"\t\tLinks: %3i \tRechts: %3i \tSumme: %3i\n",
                "<tr>\n<td>%3i</td>\n<td>%3i</td>\n<td class=\"summe\">%3i</td>\n</tr>\n\n">
    inside_row;

} // namespace

void write_duplex_table(const run_settings& settings, std::int32_t booklet_size)
{
    if (settings.comma_list) {
        // The whole table is one line of page numbers.
        for_each_duplex_sheet(booklet_size, [](std::int32_t /*row*/, side outside, side inside, bool last_sheet) {
            write_comma_side(outside, false);
            write_comma_side(inside, last_sheet);
        });
        return;
    }
    if (settings.html) {
        write_html_table_head();
    }
    for_each_duplex_sheet(booklet_size, [html = settings.html](std::int32_t row, side outside, side inside, bool /*last_sheet*/) {
        print(outside_row, html, row, outside.left, outside.right, outside.sum());
        print(inside_row, html, inside.left, inside.right, inside.sum());
    });
    if (settings.html) {
        write_html_table_end();
    }
}

} // namespace bogenlauf
