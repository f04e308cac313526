// Writes the seeds of the imposer's fuzz corpus (fuzz/pdf_corpus) into the
// folder given: small documents of the tests that each reach a part of the
// imposer the others do not.
//   make_fuzz_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "test_document.hpp"

namespace {

using namespace bogenlauf::testing;

// Binary mode keeps byte offsets and line ends as they are on disk, which the rewriting of the
// cross-reference offset below relies on. A file that cannot be opened gives an empty string.
std::string read_all(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The seeds do not depend on one another: each has its own file name and its own options. Only the
// last is made in two steps, written whole first and then damaged in place.
void make_seeds(const std::string& folder)
{
    document_options annotated;
    annotated.annotated = {1};
    make_document(folder + "/annotations.pdf", 2, annotated);

    document_options several_streams;
    // The faults are keyed by page: pages 2 and 3 get one each, while page 1 has none, so a plain
    // page stands beside them in the same document.
    several_streams.content_faults = {{2, content_fault::several_streams}, {3, content_fault::unknown_filter}};
    make_document(folder + "/content_streams.pdf", 3, several_streams);

    // The three turnings other than upright, on pages 1 to 3, and a crop box on page 4, which is
    // not turned.
    make_document(folder + "/rotations.pdf", 4, {{a4, a5}, {{1, 90}, {2, 180}, {3, 270}}, {4}});

    document_options inherited{{a5}, {{1, 90}}, {}};
    inherited.inherited = true;
    make_document(folder + "/inherited.pdf", 3, inherited);

    document_options broken_boxes;
    broken_boxes.box_faults = {{1, box_fault::no_media_box},
                               {2, box_fault::malformed_media_box},
                               {3, box_fault::crop_box_outside}};
    make_document(folder + "/broken_boxes.pdf", 3, broken_boxes);

    document_options shared;
    // Page 3 is in both lists, so it combines the first page's drawing with a crop box; page 4 is
    // in neither.
    shared.drawing_first_page = {2, 3};
    shared.cropped = {3};
    make_document(folder + "/shared_content.pdf", 4, shared);

    // Layers, markup and form fields that viewers draw without an
    // appearance, a password field and a button in the form's font.
    const std::string helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    // The names in braces stand for the objects listed at the end under the same names, so a name
    // must be spelled alike in both places. The fields are named because the page's annotations
    // and the form's /Fields both mention them. The layer Aus is listed under /OFF, so the text
    // between BDC and EMC is hidden while the text after it shows.
    make_one_page_document(
        folder + "/printout.pdf",
        {"/OC /Aus BDC BT /Helv 20 Tf 40 480 Td (Aus) Tj ET EMC BT /Helv 20 Tf 40 420 Td (An) Tj ET\n",
         "/Properties << /Aus {Aus} >>",
         {std::string("<< /Type /Annot /Subtype /Highlight /F 4 /C [1 1 0] /Rect [38 415 90 445] ") +
              "/QuadPoints [38 445 90 445 38 415 90 415] >>",
          "<< /Type /Annot /Subtype /Ink /F 4 /Rect [40 100 380 280] /C [0 0 1] /InkList [[50 110 120 270 200 120]] >>",
          std::string("<< /Type /Annot /Subtype /FreeText /F 4 /Rect [40 300 380 360] /DA (/Helv 0 Tf 1 0 0 rg) ") +
              "/Contents (Text) /BS << /S /D /D [2 1] >> >>",
          std::string("<< /Type /Annot /Subtype /Line /F 4 /Rect [40 200 380 300] /L [50 210 370 290] /C [0] ") +
              "/LE [/OpenArrow /ClosedArrow] >>",
          "{Kennwort}", "{Knopf}"},
         "/AcroForm << /Fields [{Kennwort} {Knopf}] /NeedAppearances true /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv " +
             helvetica + " /ZaDb << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >> >> >> >> "
                         "/OCProperties << /OCGs [{Aus}] /D << /OFF [{Aus}] >> >>",
         {{"Aus", "<< /Type /OCG /Name (Aus) >>"},
          {"Kennwort", "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 8192 /T (kennwort) /V (Geheim) "
                       "/DA (/Helv 12 Tf 0 g) /Rect [40 500 300 530] /F 4 /MK << /BG [0.8] >> >>"},
          {"Knopf", "<< /Type /Annot /Subtype /Widget /FT /Btn /T (knopf) /V /Ja /AS /Ja /F 4 "
                    "/Rect [40 540 60 560] >>"}},
         {}});

    // A cross-reference table that readers must rebuild from the objects.
    const std::string intact = folder + "/broken_xref.pdf";
    make_document(intact, 3);
    // Only the number after startxref changes, so the objects stay intact and the pointer alone
    // misleads. The file must be read to its end here, before the next statement opens it for
    // writing and thereby empties it.
    const std::string damaged = std::regex_replace(read_all(intact), std::regex("startxref\n[0-9]+"), "startxref\n17");
    std::ofstream(intact, std::ios::binary) << damaged;
}

} // namespace

int main(int argument_count, char** arguments)
{
    // The count includes the program's own name, so 2 means exactly one folder.
    if (argument_count != 2) {
        std::fputs("usage: make_fuzz_seeds FOLDER\n", stderr);
        return 1;
    }
    make_seeds(arguments[1]);
    return 0;
}
