// The frame of a complete HTML 4.01 Transitional document: head with title,
// meta tags and style sheet, and foot.
#include "writer/output.hpp"
#include "writer/program_name.hpp"
#include "tables/html_blocks.hpp"

namespace bogenlauf {

// Opens the document up to and including the body tag. The six arguments fill the placeholders in
// order: with 4 and 16 the title ends in "mit 4 bis 16 Seiten". author_name stands in the title
// and inside quoted attributes, so it must be valid HTML in both places. The class names are
// shared with the table and preamble blocks; renaming one here alone loses its style. The print
// rules come last because at equal specificity the later rule wins, and they list the classes
// besides td and th because a class rule outranks an element rule: .summe would otherwise keep its
// coloured background on paper.
void write_html_head(std::int32_t lowest, std::int32_t highest)
{
    // The public identifier stays in lower case as it always was; only the
    // system identifier is the standard's own.
    print<"<!doctype html public \"-//w3c//dtd html 4.01 Transitional//en\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
          "<html lang=\"de\">\n"
          "<head>\n"
          "<title>\n"
          "%s - Bogenlauf fuer Dokumente mit %i bis %i Seiten\n"
          "</title>\n"
          "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\n"
          "<meta http-equiv=\"content-style-type\" content=\"text/css\">\n"
          "<meta http-equiv=\"content-language\" content=\"de\">\n"
          "\n"
          "<meta name=\"author\" content=\"%s\">\n"
          "<meta name=\"generator\" content=\"BogenlaufM %s\">\n"
          "<meta name=\"language\" content=\"de\">\n"
          "<meta name=\"description\" content=\"Bogenlauf: Seiten in richtiger Reichenfolge fuer Bogenlauf ausdrucken.\">\n"
          "<meta name=\"keywords\" content=\"Bogenlauf, %s\">\n"
          "\n">(author_name, lowest, highest, author_name, version, author_name);

    // The doubled semicolon after #fff050 belongs to the style sheet as it
    // has always been published; browsers skip the empty declaration.
    print_line<"<style type=\"text/css\">\n"
               "<!--\n"
               "body\n"
               "\t{\n"
               "\tbackground-color:#ffe060;\n"
               "\tcolor:#000099;\n"
               "\tfont-family:Verdana;\n"
               "\tfont-size:10pt;\n"
               "\t}\n"
               "table\n"
               "\t{\n"
               "\tborder-style:solid;\n"
               "\tborder-width:2px;\n"
               "\tborder-color:#0000b0;\n"
               "\tborder-collapse:collapse;\n"
               "\tbackground-color:#ffff99;\n"
               "\t}\n"
               "td,th\n"
               "\t{\n"
               "\ttext-align:center;\n"
               "\tvertical-align:middle;\n"
               "\tpadding:8pt;\n"
               "\tborder-style:solid;\n"
               "\tborder-width:1px;\n"
               "\tborder-color:#0000b0;\n"
               "\theight:5mm;\n"
               "\t}\n"
               ".summe\n"
               "\t{\n"
               "\tborder-left-color:#000099;\n"
               "\tborder-left-width:2px;\n"
               "\tbackground-color:#fff050;;\n"
               "\t}\n"
               ".umdrehen\n"
               "\t{\n"
               "\tborder-right-color:#000099;\n"
               "\tborder-right-width:2px;\n"
               "\tbackground-color:#ffd050;\n"
               "\t}\n"
               ".vorspann\n"
               "\t{\n"
               "\twidth:5cm;\n"
               "\tfont-size:12pt;\n"
               "\tfont-weight:bold;\n"
               "\ttext-align:center;\n"
               "\tpadding:5mm;\n"
               "\tbackground-color:#ffcd20;\n"
               "\tborder-style:solid;\n"
               "\tborder-width:2px;\n"
               "\tborder-color:#000099;\n"
               "\t}\n"
               "@media print\n"
               "{\n"
               "body,table,td,th,.summe,.umdrehen,.vorspann\n"
               "\t{\n"
               "\tbackground-color:#ffffff;\n"
               "\tcolor:#000000;\n"
               "\tborder-color:#808080;\n"
               "\tborder-left-color:#808080;\n"
               "\tborder-right-color:#808080;\n"
               "\t}\n"
               ".vorspann\n"
               "\t{\n"
               "\tpadding:1mm;\n"
               "\t}\n"
               "}\n"
               "-->\n"
               "</style>\n"
               "</head>\n"
               "\n"
               "<body>">();
}

// Closes the body and html elements that write_html_head() opened, so it comes last, after
// write_html_table_end() has closed any open table. Neither function looks at the run's settings
// or remembers that the other was called; the caller must pair them and leave both out when the
// output is not HTML.
void write_html_foot()
{
    // The line break comes before the closing tags because it still belongs to the body, where it
    // follows the last block written.
    print_line<"<br>\n</body>\n</html>">();
}

} // namespace bogenlauf
