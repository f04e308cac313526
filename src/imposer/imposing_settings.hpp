// What the imposer is asked to make: the sheet, the kind of printing and the
// names of the files, as the command line and the browser page set them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "booklet/folding.hpp"
#include "imposer/page_selection.hpp"
#include "imposer/sheet_format.hpp"

namespace bogenlauf::imposer {

// The most creep compensation there is, in millimetres.
inline constexpr int largest_creep = 10;

// How the printed sheets become the booklet.
enum class binding_layout {
    folded,        // folded in the middle, nested in signatures
    cut_and_stack, // cut through in the middle, the halves laid one on the other
    zine,          // eight pages on one side of each sheet, folded and cut once
};

// The marks drawn on the sheets beside the pages, to guide the hand.
struct sheet_marks {
    bool folds = false;     // short lines at the ends of every fold, outside
    bool cuts = false;      // crop marks at every edge to be cut
    bool sewing = false;    // the stations on the spine of each signature's innermost sheet, inside
    bool collation = false; // a block on the spine of each signature's outermost sheet, stepping down
    std::int32_t sewing_stations = 0; // 2 to 8; 0: by the length of the spine
    double sewing_margin = 15;        // millimetres from head and foot to the outermost stations

    [[nodiscard]] bool any() const { return folds || cuts || sewing || collation; }
};

// The paper's thickness that creep can be worked out from, in millimetres:
// from thin bible paper to thin card.
inline constexpr double thinnest_paper = 0.05;
inline constexpr double thickest_paper = 0.5;

// The most blank end leaves at the front and at the back.
inline constexpr std::int32_t most_end_leaves = 10;

// "-l auto": the plan chooses the sheets of each signature.
inline constexpr std::int32_t signature_sheets_chosen = -1;

// The binding offset's range, in millimetres: away from the fold, or
// towards it when negative.
inline constexpr int smallest_binding_offset = -10;
inline constexpr int largest_binding_offset = 20;

// The widest margin at the sheet's edges, in millimetres.
inline constexpr int largest_margin = 30;

// How each page is sized in its cell: fitted with its aspect ratio kept, at
// its own size, or filling the cell with the overlap cut off equally.
enum class page_scaling { fit, original, fill };

// Which box of each page is placed: what a viewer shows (the crop box), the
// finished page of a document made for print (the trim box), or that with
// the bleed around it (the bleed box).
enum class page_frame { crop, trim, bleed };

struct imposing_settings {
    std::string output_prefix;        // every output name starts with it
    sheet_format sheet = a4_sheet;
    bool duplex = false;
    bool paper_turned = false;        // the printer prints the side on top in the tray
    bool second_sides_turned = false; // every second side by 180 degrees
    bool printed_side_up = false;     // the printer lands sheets printed side up (duplex: the outside up)
    bool bottom_sheet_first = false;  // the printer draws the bottom sheet of its tray first (single-sided)
    folding sheet_folding = folding::folio; // how often each sheet is folded
    std::int32_t sheets_per_signature = 0; // 0: the whole booklet is one signature; or signature_sheets_chosen
    bool back_cover_last = false;     // the document's last page stays the booklet's last
    bool right_to_left = false;       // the booklet opens from the right
    double creep = 0; // millimetres the innermost sheet of a signature moves towards the fold
    double paper_thickness = 0;       // millimetres; 0: unknown, else creep grows by it from sheet to sheet
    std::int32_t end_leaves = 0;      // blank leaves at the front and at the back, inside the cover
    bool documents_on_right_hand_pages = false; // of several documents, each starts on a right-hand page
    bool separate_cover = false;      // the cover printed apart, on a sheet of its own: the booklet goes inside it
    double binding_offset = 0; // millimetres every page moves away from the fold, towards it when negative
    double margin = 0; // millimetres at the sheet's edges that no page reaches into
    page_scaling scaling = page_scaling::fit;
    page_frame frame = page_frame::crop;
    page_selection pages;             // the document's pages that make the booklet
    binding_layout layout = binding_layout::folded;
    bool preview = false;             // the preview of the folded booklet too, written after its files
    std::string preview_name;         // its name
    sheet_marks marks;
};

// The name without its ".pdf" in any case, if there is more to it.
std::string_view without_pdf_extension(std::string_view name);

// The prefix when none is given: the document's name without its ".pdf" in
// any case, and "-heft", so that the files land next to the document.
std::string default_output_prefix(std::string_view document_name);

// The prefix of the test print when none is given.
inline constexpr const char* test_print_prefix = "testdruck";

// The preview's name for files that start with `prefix`, as
// "DOKUMENT-vorschau.pdf" for "DOKUMENT".
std::string preview_name(std::string_view prefix);

// The files of a run in printing order: the one of duplex printing or of a
// zine's one pass, or one for each pass.
std::vector<std::string> output_names(const imposing_settings& settings);

// The most pages of a cover printed apart: outside front, inside front,
// inside back and outside back.
inline constexpr std::int32_t most_cover_pages = 4;

// The files of the cover printed apart, in printing order as the booklet's,
// each name the prefix's with "-umschlag".
std::vector<std::string> cover_output_names(const imposing_settings& settings);

} // namespace bogenlauf::imposer
