#include "imposer/printing_steps.hpp"

namespace bogenlauf::imposer {

namespace {

const char* const print_as_it_is =
    "   drucken: eine Seite pro Blatt, einseitig, ohne Seitenauswahl, in\n"
    "   Originalgröße (100 %).\n";

user_text summary(std::string_view document_name, const imposing_settings& settings, std::int32_t page_count,
                  std::int32_t booklet_size)
{
    const std::int32_t sheets = booklet_size / 4;
    user_text text = user_text::name(document_name) + ": " + std::to_string(page_count) +
                     (page_count == 1 ? " Seite" : " Seiten") + ", ein Heft mit " + std::to_string(booklet_size) +
                     " Seiten auf " + std::to_string(sheets) + " Bogen " + std::string(settings.sheet.name) +
                     " quer.\n";
    const std::int32_t blanks = booklet_size - page_count;
    if (blanks == 0) {
        return text + "Keine Seite bleibt leer.\n";
    }
    text += blanks == 1 ? "Leer bleibt die Seite " : "Leer bleiben die Seiten ";
    for (std::int32_t page = page_count + 1; page <= booklet_size; ++page) {
        text += std::to_string(page);
        text += page == booklet_size ? ".\n" : page + 1 == booklet_size ? " und " : ", ";
    }
    return text;
}

// The stack goes back so that its sheets are turned around their short
// edge, the booklet's own flip, relative to the way they went in; with -r
// around the long edge instead.
user_text putting_the_stack_back(const imposing_settings& settings)
{
    const bool long_edge = settings.second_sides_turned;
    user_text text = settings.paper_turned
                         ? "2. Den Stapel aus der Ablage nehmen und mit der bedruckten Seite nach unten\n"
                           "   zurück in das Papiermagazin legen, und zwar so:\n"
                         : "2. Den Stapel aus der Ablage nehmen, als Ganzes umdrehen (bedruckte Seite\n"
                           "   oben) und zurück in das Papiermagazin legen, und zwar so:\n";
    if (long_edge) {
        text += "   zieht der Drucker den Bogen mit der kurzen Kante zuerst ein, geht dieselbe\n"
                "   kurze Kante wieder zuerst hinein; zieht er die lange Kante zuerst ein, geht\n"
                "   die Kante, die zuerst hineinging, jetzt zuletzt hinein (um die lange Kante\n"
                "   gewendet).\n";
    } else {
        text += "   zieht der Drucker den Bogen mit der kurzen Kante zuerst ein, geht die Kante,\n"
                "   die zuerst hineinging, jetzt zuletzt hinein; zieht er die lange Kante zuerst\n"
                "   ein, geht dieselbe lange Kante wieder zuerst hinein (um die kurze Kante\n"
                "   gewendet, wie man ein Heft umblättert).\n";
    }
    return text;
}

user_text two_pass_steps(const imposing_settings& settings, const std::vector<std::string>& outputs)
{
    user_text text = "\nEinseitig drucken, in zwei Durchgängen:\n";
    text += "1. " + user_text::name(outputs[0]) + "\n" + print_as_it_is + "   Das sind die Außenseiten der Bogen.\n";
    text += putting_the_stack_back(settings);
    text += "3. " + user_text::name(outputs[1]) + "\n" + print_as_it_is + "   Das sind die Innenseiten.\n";
    text += "4. Den Stapel in der Mitte falten: das ist das Heft.\n";
    text += settings.second_sides_turned
                ? "Stehen die Innenseiten auf dem Kopf, die Dateien ohne -r neu erzeugen.\n"
                : "Stehen die Innenseiten auf dem Kopf, die Dateien mit -r neu erzeugen.\n";
    return text;
}

// Page 2 is on the inside of the outermost sheet: only a one-page document
// leaves every inside side blank.
user_text one_pass_steps(const std::vector<std::string>& outputs)
{
    user_text text = "\nEinseitig drucken, in einem Durchgang:\n";
    text += "1. " + user_text::name(outputs[0]) + "\n" + print_as_it_is + "   Das sind die Außenseiten der Bogen.\n";
    text += "2. " + user_text::name(outputs[1]) + "\n" +
            "   ist leer, wie alle Innenseiten, und braucht nicht gedruckt zu werden.\n";
    text += "3. Den Stapel in der Mitte falten: das ist das Heft.\n";
    return text;
}

user_text duplex_steps(const imposing_settings& settings, const std::vector<std::string>& outputs)
{
    const char* const edge = settings.second_sides_turned ? "langen" : "kurzen";
    user_text text = "\nBeidseitig drucken:\n";
    text += "1. " + user_text::name(outputs[0]) + "\n" + "   drucken: beidseitig, an der " + edge +
            " Kante wenden, eine Seite pro Blatt,\n"
            "   ohne Seitenauswahl, in Originalgröße (100 %).\n";
    text += "2. Den Stapel in der Mitte falten: das ist das Heft.\n";
    text += settings.second_sides_turned
                ? "Stehen die Innenseiten auf dem Kopf, die Datei ohne -r neu erzeugen.\n"
                : "Wendet der Drucker nur an der langen Kante, die Datei mit -r neu erzeugen.\n";
    return text;
}

} // namespace

user_text printing_steps(std::string_view document_name, const imposing_settings& settings,
                         std::int32_t page_count, std::int32_t booklet_size, const std::vector<std::string>& outputs)
{
    const user_text steps = settings.duplex     ? duplex_steps(settings, outputs)
                            : page_count == 1 ? one_pass_steps(outputs)
                                              : two_pass_steps(settings, outputs);
    return summary(document_name, settings, page_count, booklet_size) + steps;
}

} // namespace bogenlauf::imposer
