// The banner and the help screen.
#include "bogenlauf/command_line.hpp"
#include "writer/output.hpp"
#include "writer/program_name.hpp"

namespace bogenlauf {

void write_banner()
{
    print_line<"">();
    print_line<" ************************">();
    print_line<" ***    BogenlaufM    ***">();
    // The author notice is 16 characters wide: the name and a space on either side.
    static_assert(author_name.size() + 2 == 16, "the banner is 25 characters wide");
    // One space, 3 stars, 2 spaces, the 14 characters of the name, 2 spaces and 3 stars make 25,
    // as wide as the lines of stars.
    print_line<" ***  %s  ***">(author_name);
    print_line<" ************************">();
}

// read_command_line() calls this when fewer than two arguments are given, and main() then ends
// without a run. The banner has to be written here because write_preamble(), which writes it for
// text output, is not reached.
void write_help_screen(const char* invoked_name)
{
    write_banner();
    print_line<"">();
    print<" Version %s, %s\n\n">(version, version_date);

    print_line<" Gibt Tabellen mit der Reihenfolge aus, in der Seiten einer Datei gedruckt werden muessen, wenn diese als DIN-A5(4)-Heft auf einem DIN-A4(3)-Drucker ausgedruckt werden.">();
    print_line<" Nach dem beidseitigen Bedrucken liegen die Blaetter in der richtigen Reihenfolge im Druckerschacht, d. h. sie muessen nicht mehr umsortiert werden.">();
    print_line<"">();
    print_line<" Dabei wird von folgenden Voraussetzungen ausgegangen:">();
    print_line<" - Die bedruckte Seite liegt nach dem Drucken unten.">();
    print_line<" - Zuerst bedruckte Blaetter liegen nach dem Drucken unten.">();
    print_line<" - Im Papiermagazin liegt die zu bedruckende Seite unten (Standardeinstellung) oder oben (mit Option -w).">();
    print_line<" - Bei doppelseitigem Druck liegt die zuerst bedruckte Papierseite oben.">();
    print_line<" Sofern am verwendeten Drucker andere Voraussetzungen vorliegen, ist die Reihenfolge entsprechend zu aendern.">();
    print_line<"">();
    // The order of the two does not matter: read_command_line() sorts them, so "16 8" gives the
    // same range as "8 16".
    print_line<" Als Parameter sind die niedrigste und hoechste gewuenschte Seitenzahl anzugeben.">();

    // The invoked name is an argument, not part of the format, so a percent sign in the program's
    // path is printed as it is.
    print<"\n Syntax: %s <Seitenzahl Anfang> <Seitenzal Ende> [Optionen]\n\n">(invoked_name);

    print_line<" Optionen (durch Leerzeichen getrennt):">();
    print_line<"  -h\tAusgabe im HTML-Format:">();
    print_line<" \tAm besten mit > in Datei umleiten:">();
    print_line<" \t%s <Seitenzahl> -h > <Zieldatei>">(invoked_name);
    print_line<"  -ht\tAusgabe in HTML, aber ohne CSS-Stildefinitionen, Kopf- und Fussdaten, zur Einbindung in bestehende Dateien, z. B. mit SSI.">();
    // This holds wherever -k stands among the options, since read_command_line() clears both HTML
    // flags only after it has read all arguments.
    print_line<"  -k\tAusgabe in Textform als kommagetrennte Zahlen (z. B. zur Uebernahme in Programme, die den seitenweisen Druck erlauben);">();
    print_line<" \tam besten in Datei umleiten (s. o.); -h und -ht werden ignoriert.">();
    // Sets paper_turned, which also chooses the notice about the paper tray at the start of a run.
    print_line<"  -w\tVersion fuer Drucker, bei denen das Papier beim Drucken gewendet wird, d. h. die zu bedruckende Seite liegt im Papiermagazin oben.">();
    // Sets duplex, by which write_booklet() chooses the kind of table.
    print_line<"  -d\tVersion fuer Drucker mit doppelseitigem Druck">();
}

} // namespace bogenlauf
