// Numbers, matrices, rectangles and words as the booklets write them.
#pragma once

#include <string>

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The number rounded to at most `decimals` places (up to 6), without
// trailing zeros and never as "-0", as the PDF library writes numbers. The
// library formats through a string stream, which takes longer than all the
// rest of placing a page.
std::string decimal_number(double value, int decimals);

// A length for the user: "1,5" for 1.5, with at most two decimals.
std::string millimetres(double value);

// The operands of "cm", to the 5 places that the library gives them.
std::string pdf_matrix(const QPDFMatrix& matrix);

// A box as an array of 4 numbers, to 6 places.
QPDFObjectHandle pdf_rectangle(const QPDFObjectHandle::Rectangle& box);

// Whether two boxes are the same, corner for corner.
bool same_area(const QPDFObjectHandle::Rectangle& one, const QPDFObjectHandle::Rectangle& other);

// The program's words in the standard fonts' WinAnsiEncoding, as a PDF
// string.
std::string pdf_string(const user_text& text);

} // namespace bogenlauf::imposer
