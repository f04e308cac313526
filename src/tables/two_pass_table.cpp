#include "driver/output.hpp"
#include "html/html_blocks.hpp"
#include "tables/booklet.hpp"
#include "tables/tables.hpp"

namespace bogenlauf {

namespace {

constexpr block<"Blatt: %3i \tLinks: %3i \tRechts: %3i \tSumme: %3i\n",
                "<tr>\n<td>%3i</td>\n<td>%3i</td>\n<td>%3i</td>\n<td class=\"summe\">%3i</td>\n</tr>\n\n">
    sheet_row;

constexpr block<"\n\t --- Papier %s ---\n\n",
                "<tr>\n<td class=\"umdrehen\" colspan=\"4\"><b>--- &nbsp; Papier %s &nbsp; ---</b></td>\n</tr>\n\n">
    turn_over_row;

// One side of the first or second pass. In the comma form a side and the
// character after it are one print: a comma within the pass, a line end
// after its last side, so that each pass is one line of page numbers.
void write_pass_row(const run_settings& settings, std::int32_t row, side pages, bool last_of_pass)
{
    if (settings.comma_list) {
        if (last_of_pass) {
            print<"%i,%i\n">(pages.left, pages.right);
        } else {
            print<"%i,%i,">(pages.left, pages.right);
        }
    } else {
        print(sheet_row, settings.html, row, pages.left, pages.right, pages.sum());
    }
}

} // namespace

void write_two_pass_table(const run_settings& settings, std::int32_t booklet_size)
{
    if (settings.html) {
        write_html_table_head();
    }
    const std::int32_t sheets = sheet_count(booklet_size);
    // The first pass comes innermost first, unless the printer turns the
    // paper and so reverses the stack it gets back.
    for (std::int32_t row = 1; row <= sheets; ++row) {
        const std::int32_t sheet = settings.paper_turned ? row - 1 : sheets - row;
        write_pass_row(settings, row, outside_of_sheet(booklet_size, sheet), row == sheets);
    }
    print(turn_over_row, settings.html, settings.paper_turned ? "in das Papiermagazin legen" : "umdrehen");
    for (std::int32_t row = 1; row <= sheets; ++row) {
        write_pass_row(settings, row, inside_of_sheet(booklet_size, sheets - row), row == sheets);
    }
    if (settings.html) {
        write_html_table_end();
    }
}

} // namespace bogenlauf
