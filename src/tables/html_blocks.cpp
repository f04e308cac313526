/*
 * Writes the fixed HTML around the rows: write_html_table_head() leaves the table open for rows of
 * four columns, and write_html_table_end() must close it.
 */
#include "tables/html_blocks.hpp"

#include "writer/output.hpp"
#include "writer/program_name.hpp"

namespace bogenlauf {

void write_html_preamble()
{
    print_line<"<p class=\"vorspann\">\n  BogenlaufM<br>\n  %s\n  </p>\n">(author_name);
}

void write_html_table_head()
{
    print_line<"<table>\n<tr>\n<th>Blatt:</th>\n<th>Links:</th>\n<th>Rechts:</th>">();
    print_line<"<th class=\"summe\">Summe:</th>\n</tr>\n">();
}

void write_html_table_end()
{
    print_line<"</table>">();
}

} // namespace bogenlauf
