/*
 * Writes the whole output of a run: a preamble and a paper tray notice once, then a heading, a
 * table and a separator for each booklet size from the lowest to the highest in steps of 4. Each
 * block pairs a plain text with its HTML form, and settings.html chooses between them. A full HTML
 * document also gets a head and a foot around all this.
 */
#include "bogenlauf/run_sequence.hpp"

#include "bogenlauf/command_line.hpp"
#include "writer/output.hpp"
#include "tables/html_blocks.hpp"
#include "tables/tables.hpp"

namespace bogenlauf {

namespace {

constexpr block<"\nVersion fuer Drucker, bei denen die zu bedruckende Seite\nim Papiermagazin OBEN liegt.\n",
                "<p>\nVersion f&uuml;r Drucker, bei denen die zu bedruckende<br>Seite im Papiermagazin <b>oben</b> liegt\n</p>\n\n">
    notice_printing_side_on_top;

constexpr block<"\nVersion fuer Drucker, bei denen die zu bedruckende Seite\nim Papiermagazin UNTEN liegt.\n",
                "<p>\nVersion f&uuml;r Drucker, bei denen die zu bedruckende<br>Seite im Papiermagazin <b>unten</b> liegt\n</p>\n\n">
    notice_printing_side_at_bottom;

constexpr block<"\nSeitenzahl: %i\n\n",
                "<p>\nSeitenzahl: %i\n</p>\n\n">
    booklet_heading;

// The text is a format even without arguments, so "%%" comes out as a single percent sign.
constexpr block<"----------------------------------------------------------\n",
                "\n<br>\n<hr width=\"100%%\">\n">
    separator;

void write_preamble(const run_settings& settings)
{
    if (settings.html) {
        write_html_preamble();
    } else {
        write_banner();
    }
}

void write_orientation_notice(const run_settings& settings)
{
    if (settings.paper_turned) {
        print(notice_printing_side_on_top, settings.html);
    } else {
        print(notice_printing_side_at_bottom, settings.html);
    }
}

void write_booklet(const run_settings& settings, std::int32_t booklet_size)
{
    print(booklet_heading, settings.html, booklet_size);
    if (settings.duplex) {
        write_duplex_table(settings, booklet_size);
    } else {
        write_two_pass_table(settings, booklet_size);
    }
    print(separator, settings.html);
}

} // namespace

void write_booklet_tables(const run_settings& settings)
{
    // Decided once for head and foot, so that both are written or neither. With -ht both are left
    // out, but the HTML preamble still comes.
    const bool html_document = settings.html && !settings.html_fragment;
    if (html_document) {
        write_html_head(settings.lowest, settings.highest);
    }
    write_preamble(settings);
    write_orientation_notice(settings);
    const std::int32_t first = round_up_to_multiple(settings.lowest, 4);
    const std::int32_t last = round_up_to_multiple(settings.highest, 4);
    // Steps only while below the last size, so that the largest accepted
    // size never steps past the 32-bit range.
    for (std::int32_t booklet_size = first;; booklet_size += 4) {
        write_booklet(settings, booklet_size);
        // Comparing for equality ends the loop only because both sizes are multiples of 4 and
        // lowest is not above highest: 5 and 14 give 8, 12 and 16, while 5 and 7 give 8 alone.
        if (booklet_size == last) {
            break;
        }
    }
    if (html_document) {
        write_html_foot();
    }
}

} // namespace bogenlauf
