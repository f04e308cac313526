#include "writer/output.hpp"
#include "tables/html_blocks.hpp"
#include "tables/comma_list.hpp"
#include "booklet/printing_order.hpp"
#include "tables/tables.hpp"

namespace bogenlauf {

namespace {

constexpr block<"Blatt: %3i \tLinks: %3i \tRechts: %3i \tSumme: %3i\n",
                "<tr>\n<td>%3i</td>\n<td>%3i</td>\n<td>%3i</td>\n<td class=\"summe\">%3i</td>\n</tr>\n\n">
    sheet_row;

constexpr block<"\n\t --- Papier %s ---\n\n",
                "<tr>\n<td class=\"umdrehen\" colspan=\"4\"><b>--- &nbsp; Papier %s &nbsp; ---</b></td>\n</tr>\n\n">
    turn_over_row;

// Both passes and the turn-over row between them; `write_side` writes one
// side with its row number and whether it is the last of its pass. Each
// form passes its own, so that the row loops hold nothing but the row.
template <typename WriteSide>
void write_passes(const run_settings& settings, std::int32_t booklet_size, WriteSide write_side)
{
    for_each_first_pass_side(booklet_size, settings.paper_turned, write_side);
    print(turn_over_row, settings.html, settings.paper_turned ? "in das Papiermagazin legen" : "umdrehen");
    for_each_second_pass_side(booklet_size, write_side);
}

} // namespace

void write_two_pass_table(const run_settings& settings, std::int32_t booklet_size)
{
    if (settings.comma_list) {
        // Each pass is one line of page numbers.
        write_passes(settings, booklet_size, [](std::int32_t /*row*/, side pages, bool last_of_pass) {
            write_comma_side(pages, last_of_pass);
        });
        return;
    }
    if (settings.html) {
        write_html_table_head();
    }
    write_passes(settings, booklet_size, [html = settings.html](std::int32_t row, side pages, bool /*last_of_pass*/) {
        print(sheet_row, html, row, pages.left, pages.right, pages.sum());
    });
    if (settings.html) {
        write_html_table_end();
    }
}

} // namespace bogenlauf
