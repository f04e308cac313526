// Documents made by the tests: page N shows "Seite N" in its middle and the
// mark "OBEN" centred at its top edge, so that a reader of the imposed sheet
// can tell each page, its size and which way up it stands.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bogenlauf::testing {

struct page_size {
    double width; // in points
    double height;
};

inline constexpr page_size a4{595.276, 841.89};
inline constexpr page_size a5{419.528, 595.276};
inline constexpr page_size letter{612, 792};

inline constexpr const char* top_mark = "OBEN";

inline constexpr double print_bleed = 8.5; // points, 3 mm
inline constexpr double print_ground = 0.8; // the grey of the ground of pages made for print

enum class box_fault {
    no_media_box,        // neither the page nor the page tree gives one
    malformed_media_box, // not four numbers
    crop_box_outside,    // a crop box wholly outside the media box
};

enum class content_fault {
    several_streams,       // sound, but split into three streams within its text objects
    broken_off,            // one stream whose compressed data breaks off after the page's words
    broken_second_stream,  // the words in a sound stream, then one that cannot be decoded
    unknown_filter,        // one stream with a filter no reader knows: nothing can be shown
};

struct document_options {
    std::vector<page_size> sizes{a4}; // page N gets sizes[(N - 1) % sizes.size()]
    std::map<int, int> rotations;     // page number to its /Rotate, in degrees
    std::set<int> cropped;            // pages shown through a crop box well inside their media box
    std::map<int, box_fault> box_faults{};
    std::map<int, content_fault> content_faults{};
    // Pages that carry a filled form (a text field whose value has no
    // appearance yet, a ticked box), a stamp to be printed, a comment and a
    // stamp that are not, and a link, each showing a word of its own.
    std::set<int> annotated{};
    // The media box, rotation and resources of page 1 are given to every
    // page by the page tree instead of by the pages.
    bool inherited = false;
    // An object that nothing of any page refers to; damaged_object() makes
    // it unreadable.
    bool unused_object = false;
    // Pages that draw page 1's content stream, as the pages of a document
    // that repeats a page do, each with its own boxes.
    std::set<int> drawing_first_page{};
    // Pages that draw page 1's content stream and then their own over it,
    // as the pages of a document that share a letterhead do.
    std::set<int> beginning_with_first_page{};
    // Comment lines of pseudo-random digits after each page's words, about
    // that many bytes, which compress to about half.
    std::size_t padding = 0;
    // The pages hang from a chain of this many nodes of the page tree.
    int page_tree_levels = 1;
    // Written for fast viewing on the web: the first page's objects and a
    // trailer of their own at the start of the file.
    bool linearized = false;
    // Page N shows "Seite N + numbers_before", as the pages of a document
    // that goes on another.
    int numbers_before = 0;
    std::string title{};
    std::string author{};
    std::string subject{};
    // Pages made for print: a grey ground over the whole media box, which is
    // their bleed box, and a trim box print_bleed inside it.
    std::set<int> made_for_print{};
};

// The words of the annotations on an annotated page, as a printout shows
// them and as it does not.
inline const std::vector<std::string> printed_annotation_words{"Ausgefuellt", "Angekreuzt", "Gestempelt"};
inline const std::vector<std::string> unprinted_annotation_words{"Kommentar", "Versteckt", "Verweis"};

// The bytes of a document made with unused_object, that object damaged so
// that no reader can read it; every other object stays where it was.
std::string damaged_object(const std::string& document_bytes);

void make_document(const std::string& path, int page_count, const document_options& options = {});

// The PDF at `path` with its pages `first` and `second` (from 1) changing
// places, written back to it.
void swap_pages(const std::string& path, int first, int second);

// A document of one A5 page for what a printout shows beyond the page's own
// content: its objects are written in the syntax of PDF and made by the
// PDF library, each string referring to the named ones as {name}.
struct one_page_document {
    std::string content;                     // the page's content stream; Helvetica is /Helv
    std::string resources;                   // more entries of the page's resources
    std::vector<std::string> annotations;    // the page's /Annots, in order
    std::string catalog;                     // more entries of the document catalog
    std::map<std::string, std::string> named{};  // objects made indirect
    // Streams made indirect: their dictionary and their data.
    std::map<std::string, std::pair<std::string, std::string>> streams{};
};

void make_one_page_document(const std::string& path, const one_page_document& document);

} // namespace bogenlauf::testing
