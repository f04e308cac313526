// A coarse comparison of pictures that poppler renders: a half of a sheet
// against the page it shows, so that the tests see what a viewer shows.
#pragma once

#include <string>

#include "pdf_reader.hpp"
#include "test_document.hpp"

namespace bogenlauf::testing {

// A point is half a pixel: fine enough for thin lines, coarse enough that
// the comparison does not see the rounding of two renderings.
inline constexpr double comparison_dots_per_inch = 36;

// The pictures differ where more than a hundredth of their squares do.
inline constexpr double most_differing = 0.01;

// The share of squares of 6 points that differ between the picture of the
// page and the sheet's from (left, top) on: each differs where the mean
// levels of grey do by more than a missing line of a point makes them.
double differing_share(const grey_picture& page, const grey_picture& sheet, int left = 0, int top = 0);

// The share of squares that differ between a half of an A4 sheet, rendered
// at comparison_dots_per_inch, and the document's page that it shows at
// `shown` size, fitted and centred: the page is rendered at the scale that
// gives it the size it has on the sheet.
double half_against_page(const grey_picture& sheet, bool left_half, const std::string& document, int page,
                         page_size shown);

} // namespace bogenlauf::testing
