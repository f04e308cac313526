/*
 * Formats numbers, boxes and words for the PDF and lengths for the user. decimal_number() does the
 * rounding for the others, which differ only in their decimals, their separator and what they wrap
 * the digits in.
 */
#include "imposer/pdf_numbers.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include <qpdf/QUtil.hh>

namespace bogenlauf::imposer {

namespace {

// Also sizes the buffer in decimal_number(): more decimals than this would cut off the largest
// numbers.
constexpr int most_decimals = 6;

// A sign, the integer digits of the largest double, the point and the
// decimals.
constexpr std::size_t longest_number = 1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + most_decimals;

} // namespace

std::string decimal_number(double value, int decimals)
{
    // The numeric locale stays "C" (only the character set is taken from
    // the environment), so the point is a point.
    std::array<char, longest_number + 1> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%.*f", decimals, value);
    // A failed conversion gives a negative length, and so an empty string.
    std::string number(digits.data(), static_cast<std::size_t>(std::max(length, 0)));
    // Zeros go only after a point; without this test "100" would become "1".
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    // A small negative value rounds to this: -0.001 at 2 decimals is "-0.00", then "-0", then "0".
    return number == "-0" ? "0" : number;
}

std::string millimetres(double value)
{
    std::string text = decimal_number(value, 2);
    // For text only: a comma is no decimal point in PDF syntax.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string pdf_matrix(const QPDFMatrix& matrix)
{
    constexpr int decimals = 5;
    std::string operands;
    for (const double value : {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}) {
        if (!operands.empty()) {
            operands += ' ';
        }
        operands += decimal_number(value, decimals);
    }
    return operands;
}

QPDFObjectHandle pdf_rectangle(const QPDFObjectHandle::Rectangle& box)
{
    QPDFObjectHandle rectangle = QPDFObjectHandle::newArray();
    for (const double value : {box.llx, box.lly, box.urx, box.ury}) {
        rectangle.appendItem(QPDFObjectHandle::newReal(decimal_number(value, most_decimals)));
    }
    return rectangle;
}

bool same_area(const QPDFObjectHandle::Rectangle& one, const QPDFObjectHandle::Rectangle& other)
{
    // Compared exactly, without tolerance: boxes that differ by a rounding error count as
    // different.
    return one.llx == other.llx && one.lly == other.lly && one.urx == other.urx && one.ury == other.ury;
}

std::string pdf_string(const user_text& text)
{
    // Characters that WinAnsi lacks become "?"; unparse() adds the delimiters and escapes.
    return QPDFObjectHandle::newString(QUtil::utf8_to_win_ansi(text.spelled(spelling::umlauts))).unparse();
}

} // namespace bogenlauf::imposer
