// What a printout of the document shows beyond the page's own content,
// its half of the sheet shows: layers as they are printed, annotations
// without an appearance as viewers draw them, form fields as viewers fill
// them in, password fields masked. Poppler renders the page and the half,
// and a coarse comparison of the pictures tells whether they show the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "picture_comparison.hpp"

namespace bogenlauf::testing {
namespace {

const std::string helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
const std::string heading = "BT /Helv 14 Tf 40 540 Td (Seite mit Anmerkungen) Tj ET\n";
const std::string marked_words = "BT /Helv 18 Tf 40 470 Td (markiert und bemalt) Tj ET\n";

// A form whose fields are the named objects, with Helvetica as /Helv.
std::string form(const std::string& fields, bool need_appearances, const std::string& more_fonts = "")
{
    return "/AcroForm << /Fields [" + fields + "] /NeedAppearances " + (need_appearances ? "true" : "false") +
           " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv " + helvetica + " " + more_fonts + " >> >> >>";
}

struct printout_case {
    const char* what;
    one_page_document given;
    // What a viewer prints of the page, where poppler shows the document
    // otherwise: it shows layers as on screen, and leaves out an
    // appearance without a box.
    std::optional<one_page_document> printed;
    std::vector<std::string> words_printed;
    std::vector<std::string> words_not_printed;
    std::string warning; // what the page's warning says, empty for none
};

void PrintTo(const printout_case& c, std::ostream* os)
{
    *os << c.what;
}

std::vector<std::string> words_on(const shown_page& page)
{
    std::vector<std::string> words;
    for (const word& each : page.words) {
        words.push_back(each.text);
    }
    return words;
}

class printout : public ::testing::TestWithParam<printout_case> {};

TEST_P(printout, the_half_shows_what_a_printout_of_the_page_shows)
{
    const printout_case& c = GetParam();
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_one_page_document(document, c.given);
    const std::string reference = c.printed ? folder.path("gedruckt.pdf") : document;
    if (c.printed) {
        make_one_page_document(reference, *c.printed);
    }
    const std::string bare = folder.path("ohne.pdf");
    make_one_page_document(bare, {c.given.content, "", {}, "", {}, {}});

    const program_result run = run_bogenlauf_pdf({"-d", document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string warning = "bogenlauf-pdf: " + document + ": Warnung: Seite 1: " + c.warning + "\n";
    EXPECT_EQ(run.err, c.warning.empty() ? "" : warning);

    // The half must differ far less from the page than the page's own
    // content does, so that a part left out cannot pass as a difference of
    // rendering.
    const grey_picture page = rendered_page(reference, 1, comparison_dots_per_inch);
    const grey_picture sheet = rendered_page(folder.path("doc-heft.pdf"), 1, comparison_dots_per_inch);
    const double beyond_content = differing_share(page, rendered_page(bare, 1, comparison_dots_per_inch));
    EXPECT_GT(beyond_content, 0) << "the case shows nothing beyond the page's content";
    EXPECT_LE(half_against_page(sheet, false, reference, 1, a5), std::min(most_differing, beyond_content / 4));

    const std::vector<std::string> words = words_on(read_pdf(folder.path("doc-heft.pdf")).at(0));
    for (const std::string& printed : c.words_printed) {
        EXPECT_NE(std::find(words.begin(), words.end(), printed), words.end()) << printed;
    }
    for (const std::string& left_out : c.words_not_printed) {
        EXPECT_EQ(std::find(words.begin(), words.end(), left_out), words.end()) << left_out;
    }
}

// Expects every half of the two-pass booklet of the document's pages that
// shows one to show it, at the size `cropped` gives it or A5.
void expect_halves_show_their_pages(const std::string& document, int page_count, const std::string& booklet,
                                    const std::set<int>& cropped)
{
    const std::vector<std::vector<pages>> table = table_sides(booklet_size_for(page_count), {});
    const std::vector<std::string> names = output_names(booklet, {});
    const double cropped_width = a5.width - 130;
    const double cropped_height = a5.height - 100;
    for (std::size_t output = 0; output < names.size(); ++output) {
        for (std::size_t side = 0; side < table[output].size(); ++side) {
            const grey_picture sheet =
                rendered_page(names[output], static_cast<int>(side) + 1, comparison_dots_per_inch);
            for (const auto& [left_half, shown] : {std::pair{true, table[output][side].left},
                                                   std::pair{false, table[output][side].right}}) {
                if (shown <= page_count) {
                    const page_size size =
                        cropped.count(shown) != 0 ? page_size{cropped_width, cropped_height} : a5;
                    EXPECT_LE(half_against_page(sheet, left_half, document, shown, size), most_differing)
                        << names[output] << " side " << side + 1 << ", page " << shown;
                }
            }
        }
    }
}

// Pages that draw one content stream, as those of a document that repeats a
// page do: those with the same boxes share one form, which holds the stream
// once, and one with a crop box of its own shows the stream through it.
TEST(pages_sharing_content, show_their_pages_and_hold_the_stream_once_for_each_box)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    document_options options{{a5}, {}, {4}};
    options.drawing_first_page = {2, 3, 4, 5, 6};
    options.padding = 200000;
    make_document(document, 6, options);
    ASSERT_EQ(run_bogenlauf_pdf({document}).exit_status, 0);

    expect_halves_show_their_pages(document, 6, folder.path("doc-heft"), options.cropped);
    const std::vector<std::string> names = output_names(folder.path("doc-heft"), {});
    // Pages 1, 3 and 6 go into the first file, 2, 4 and 5 into the second.
    const std::size_t document_size = read_file(document).size();
    EXPECT_LT(read_file(names[0]).size(), document_size * 3 / 2);
    EXPECT_LT(read_file(names[1]).size(), document_size * 5 / 2);
}

// Pages that begin with the same stream and go on with streams of their
// own share no form with each other, nor with the page that draws that
// stream alone.
TEST(pages_sharing_content, that_begin_alike_show_their_own_pages)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    document_options options{{a5}, {}, {}};
    options.drawing_first_page = {2};
    options.beginning_with_first_page = {3, 4};
    make_document(document, 4, options);
    ASSERT_EQ(run_bogenlauf_pdf({document}).exit_status, 0);

    expect_halves_show_their_pages(document, 4, folder.path("doc-heft"), {});
    // Drawn over page 1's number, the own number of pages 3 and 4 is small
    // in the picture: their words show it.
    const std::vector<std::vector<pages>> table = table_sides(4, {});
    const std::vector<std::string> names = output_names(folder.path("doc-heft"), {});
    for (std::size_t output = 0; output < names.size(); ++output) {
        const std::vector<shown_page> sides = read_pdf(names[output]);
        for (std::size_t side = 0; side < table[output].size(); ++side) {
            for (const auto& [left_half, shown] : {std::pair{true, table[output][side].left},
                                                   std::pair{false, table[output][side].right}}) {
                if (options.beginning_with_first_page.count(shown) == 0) {
                    continue;
                }
                const std::string number = std::to_string(shown);
                const double middle = sides[side].width / 2;
                const bool on_the_left = left_half;
                EXPECT_TRUE(std::any_of(sides[side].words.begin(), sides[side].words.end(), [&](const word& w) {
                    return (w.bounds.centre().x < middle) == on_the_left && w.text.find(number) != std::string::npos;
                })) << names[output] << " side " << side + 1 << ", page " << shown;
            }
        }
    }
}

// A stream of a form that shows one line of text.
std::pair<std::string, std::string> text_form(const std::string& text, double width, double height,
                                              const std::string& more = "")
{
    return {"<< /Type /XObject /Subtype /Form /BBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
                "] /Resources << /Font << /Helv " + helvetica + " >> >> " + more + " >>",
            "BT /Helv 20 Tf 5 8 Td (" + text + ") Tj ET\n"};
}

const std::string layered_content = heading + "/OC /Bildschirm BDC BT /Helv 20 Tf 40 480 Td (Bildschirm) Tj ET EMC\n"
                                              "/OC /Druck BDC BT /Helv 20 Tf 40 420 Td (Druck) Tj ET EMC\n"
                                              "/OC /Aus BDC BT /Helv 20 Tf 40 360 Td (Aus) Tj ET EMC\n"
                                              "/OC /Keiner BDC BT /Helv 20 Tf 240 360 Td (Ersatz) Tj ET EMC\n"
                                              "q 1 0 0 1 40 280 cm /Bild Do Q\n";

// One layer shown on screen only, one in print only, one never, a
// combination shown where neither of two is; a form and a stamp on the
// layer shown on screen only.
const one_page_document layers{
    layered_content,
    "/Properties << /Bildschirm {Bildschirm} /Druck {Druck} /Aus {Aus} /Keiner {Keiner} >> /XObject << /Bild {Bild} >>",
    {"<< /Type /Annot /Subtype /Stamp /F 4 /Rect [40 200 240 230] /OC {Bildschirm} /AP << /N {Stempel} >> >>"},
    "/OCProperties << /OCGs [{Bildschirm} {Druck} {Aus}] /D << /OFF [{Druck} {Aus}] /AS [<< /Event /Print "
    "/Category [/Print] /OCGs [{Bildschirm} {Druck}] >>] >> >>",
    {{"Bildschirm", "<< /Type /OCG /Name (Bildschirm) /Usage << /Print << /PrintState /OFF >> >> >>"},
     {"Druck", "<< /Type /OCG /Name (Druck) /Usage << /Print << /PrintState /ON >> >> >>"},
     {"Aus", "<< /Type /OCG /Name (Aus) >>"},
     {"Keiner", "<< /Type /OCMD /OCGs [{Bildschirm} {Aus}] /P /AllOff >>"}},
    {{"Bild", text_form("Abbildung", 300, 40, "/OC {Bildschirm}")}, {"Stempel", text_form("Stempel", 200, 30)}}};

const one_page_document layers_printed{heading + "BT /Helv 20 Tf 40 420 Td (Druck) Tj ET\n"
                                                 "BT /Helv 20 Tf 240 360 Td (Ersatz) Tj ET\n",
                                       "", {}, "", {}, {}};

INSTANTIATE_TEST_SUITE_P(layers, printout, ::testing::Values(
    printout_case{"layers shown on screen only, in print only, never, and where others are not", layers,
                  layers_printed, {"Druck", "Ersatz"}, {"Bildschirm", "Aus", "Abbildung", "Stempel"}, ""}));

// A markup annotation without an appearance over the marked words.
printout_case markup(const char* what, const std::string& annotation)
{
    return {what, {heading + marked_words, "", {annotation}, "", {}, {}}, std::nullopt, {}, {}, ""};
}

const std::string quad = "/Rect [38 462 260 492] /QuadPoints [38 490 260 490 38 464 260 464]";

INSTANTIATE_TEST_SUITE_P(markup_without_appearance, printout, ::testing::Values(
    markup("a highlight", "<< /Type /Annot /Subtype /Highlight /F 4 /C [0.4 0.7 1] " + quad + " >>"),
    markup("an underline", "<< /Type /Annot /Subtype /Underline /F 4 /C [0 0 1] " + quad + " >>"),
    markup("a strike-out", "<< /Type /Annot /Subtype /StrikeOut /F 4 /C [0.8 0 0] " + quad + " >>"),
    markup("a squiggly line", "<< /Type /Annot /Subtype /Squiggly /F 4 /C [0 0.5 0] " + quad + " >>"),
    markup("a square", "<< /Type /Annot /Subtype /Square /F 4 /Rect [40 300 200 420] /C [0 0.4 0] /IC [0.6 0.6 1] "
                       "/BS << /W 4 >> >>"),
    markup("a circle", "<< /Type /Annot /Subtype /Circle /F 4 /Rect [220 300 380 420] /C [0.8 0 0] /BS << /W 3 >> >>"),
    markup("a line", "<< /Type /Annot /Subtype /Line /F 4 /Rect [40 200 380 300] /L [50 210 370 290] /C [0 0 0] "
                     "/BS << /W 3 >> >>"),
    markup("ink", "<< /Type /Annot /Subtype /Ink /F 4 /Rect [40 100 380 280] /C [0.5 0 0.5] /BS << /W 4 >> "
                  "/InkList [[50 110 120 270 200 120 370 260] [60 250 360 250]] >>"),
    markup("a polygon", "<< /Type /Annot /Subtype /Polygon /F 4 /Rect [40 100 380 280] /C [0 0 0.6] /IC [1 0.7 0.3] "
                        "/BS << /W 2 >> /Vertices [60 110 360 130 300 270 80 240] >>"),
    markup("a polyline", "<< /Type /Annot /Subtype /PolyLine /F 4 /Rect [40 100 380 280] /C [0 0 0.6] "
                         "/BS << /W 3 >> /Vertices [60 110 360 130 300 270 80 240] >>"),
    markup("free text", "<< /Type /Annot /Subtype /FreeText /F 4 /Rect [40 200 380 300] /DA (/Helv 16 Tf 0 0 0.6 rg) "
                        "/Contents (Freier Text im Kasten) >>")));

INSTANTIATE_TEST_SUITE_P(appearances, printout, ::testing::Values(
    printout_case{"a single appearance while the annotation names a state",
                  {heading, "", {"<< /Type /Annot /Subtype /Stamp /F 4 /Rect [40 400 240 430] /AS /An "
                                 "/AP << /N {Einzeln} >> >>"},
                   "", {}, {{"Einzeln", text_form("Einzeln", 200, 30)}}},
                  std::nullopt, {"Einzeln"}, {}, ""},
    printout_case{"a ticked check box whose appearance has no box",
                  {heading, "", {"{Kasten}"}, form("{Kasten}", false),
                   {{"Kasten", "<< /Type /Annot /Subtype /Widget /FT /Btn /T (kasten) /V /Ja /AS /Ja /F 4 "
                               "/Rect [40 400 80 440] /AP << /N << /Ja {Haken} /Off {Leer} >> >> >>"}},
                   {{"Haken", {"<< /Type /XObject /Subtype /Form >>", "0 g 4 4 32 32 re f\n"}},
                    {"Leer", {"<< /Type /XObject /Subtype /Form >>", ""}}}},
                  one_page_document{heading + "0 g 44 404 32 32 re f\n", "", {}, "", {}, {}}, {}, {}, ""},
    printout_case{"a kind that cannot be drawn without an appearance",
                  {heading, "", {"<< /Type /Annot /Subtype /Caret /F 4 /Rect [40 400 60 420] /C [1 0 0] >>",
                                 "<< /Type /Annot /Subtype /Stamp /F 4 /Rect [40 300 240 330] "
                                 "/AP << /N {Stempel} >> >>"},
                   "", {}, {{"Stempel", text_form("Stempel", 200, 30)}}},
                  std::nullopt, {"Stempel"}, {},
                  "eine Anmerkung der Art Caret hat kein Aussehen und wird nicht gedruckt"}));

const std::string zapf_dingbats = "/ZaDb << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>";

one_page_document radio_button(const std::string& resources)
{
    return {heading,
            "",
            {"{Knopf}"},
            form("{Auswahl}", false, zapf_dingbats),
            {{"Auswahl", "<< /FT /Btn /Ff 49152 /T (auswahl) /V /Eins /Kids [{Knopf}] >>"},
             {"Knopf", "<< /Type /Annot /Subtype /Widget /Parent {Auswahl} /AS /Eins /F 4 /Rect [40 400 80 440] "
                       "/AP << /N << /Eins {Punkt} /Off {Leer} >> >> >>"}},
            {{"Punkt", {"<< /Type /XObject /Subtype /Form /BBox [0 0 40 40] " + resources + " >>",
                        "q 0 g BT /ZaDb 30 Tf 6 8 Td (l) Tj ET Q\n"}},
             {"Leer", {"<< /Type /XObject /Subtype /Form /BBox [0 0 40 40] >>", ""}}}};
}

one_page_document value_beyond_ascii(const std::string& encoding)
{
    return {heading,
            "",
            {"{Gruss}"},
            "/AcroForm << /Fields [{Gruss}] /NeedAppearances true /DR << /Font << /Helv << /Type /Font /Subtype /Type1 "
            "/BaseFont /Helvetica " + encoding + " >> >> >> >>",
            {{"Gruss", "<< /Type /Annot /Subtype /Widget /FT /Tx /T (gruss) /V (Gr\\374\\337e aus K\\366ln) "
                       "/DA (/Helv 18 Tf 0 g) /Rect [40 400 380 440] /F 4 >>"}},
            {}};
}

INSTANTIATE_TEST_SUITE_P(form_fields, printout, ::testing::Values(
    printout_case{"a password field, filled in by the viewer",
                  {heading, "", {"{Kennwort}"}, form("{Kennwort}", true),
                   {{"Kennwort", "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 8192 /T (kennwort) /V (Geheimes Wort) "
                                 "/DA (/Helv 14 Tf 0 g) /Rect [40 400 300 430] /F 4 >>"}},
                   {}},
                  std::nullopt, {"*************"}, {"Geheimes", "Wort"}, ""},
    // Poppler, as the library, finds no font that an appearance names and
    // does not have; a viewer takes the form's.
    printout_case{"a radio button drawn in ZapfDingbats of the form", radio_button(""),
                  radio_button("/Resources << /Font << " + zapf_dingbats + " >> >>"), {}, {}, ""},
    // Poppler leaves out what the font's standard encoding lacks; a viewer
    // prints the letters, as poppler does in the encoding of Windows.
    printout_case{"a value with letters beyond ASCII in a font without an encoding",
                  value_beyond_ascii(""), value_beyond_ascii("/Encoding /WinAnsiEncoding"), {"Grüße", "Köln"}, {},
                  ""},
    printout_case{"a filled text field without an appearance in a document without a form",
                  {heading, "", {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ausgefuellt) "
                                 "/DA (/Helv 18 Tf 0 g) /Rect [40 400 300 440] /F 4 >>"},
                   "", {}, {}},
                  std::nullopt, {"Ausgefuellt"}, {}, ""},
    printout_case{"a read-only field on a grey background, filled in by the viewer",
                  {heading, "", {"{Fest}"}, form("{Fest}", true),
                   {{"Fest", "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 1 /T (fest) /V (Nur lesen) "
                             "/DA (/Helv 18 Tf 0 g) /Rect [40 400 300 440] /F 4 /MK << /BG [0.6] >> >>"}},
                   {}},
                  std::nullopt, {"Nur", "lesen"}, {}, ""}));

} // namespace
} // namespace bogenlauf::testing
