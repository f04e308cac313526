// Documents made by the tests: page N shows "Seite N" in its middle and the
// mark "OBEN" centred at its top edge, so that a reader of the imposed sheet
// can tell each page, its size and which way up it stands.
#pragma once

#include <map>
#include <set>
#include <string>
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

struct document_options {
    std::vector<page_size> sizes{a4}; // page N gets sizes[(N - 1) % sizes.size()]
    std::map<int, int> rotations;     // page number to its /Rotate, in degrees
    std::set<int> cropped;            // pages shown through a crop box well inside their media box
};

void make_document(const std::string& path, int page_count, const document_options& options = {});

} // namespace bogenlauf::testing
