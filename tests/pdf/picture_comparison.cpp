/*
 * Compares pictures by the summed grey of small squares, so that slight shifts in single dots
 * cancel out. half_against_page works out the place and scale of a page on its half, renders the
 * page to match and leaves the counting to differing_share.
 */
#include "picture_comparison.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bogenlauf::testing {

namespace {

constexpr int block = 3;
// In levels per pixel: a square differs once its sum is off by more than 32 * 9 = 288, so one
// black dot on white (255) passes and two (510) do not.
constexpr double tolerance = 32;

int pixels(double points)
{
    return static_cast<int>(std::lround(points / 72 * comparison_dots_per_inch));
}

} // namespace

double differing_share(const grey_picture& page, const grey_picture& sheet, int left, int top)
{
    int squares = 0;
    int differing = 0;
    // Strips narrower than a square at the right and bottom are left out.
    for (int y = 0; y + block <= page.height && top + y + block <= sheet.height; y += block) {
        for (int x = 0; x + block <= page.width && left + x + block <= sheet.width; x += block) {
            int difference = 0;
            for (int dy = 0; dy < block; ++dy) {
                for (int dx = 0; dx < block; ++dx) {
                    difference += page.at(x + dx, y + dy) - sheet.at(left + x + dx, top + y + dy);
                }
            }
            ++squares;
            differing += std::abs(difference) > tolerance * block * block ? 1 : 0;
        }
    }
    // Pictures without a common square count as wholly different, not as equal.
    return squares == 0 ? 1 : static_cast<double>(differing) / squares;
}

double half_against_page(const grey_picture& sheet, bool left_half, const std::string& document, int page,
                         page_size shown)
{
    // The sheet lies on its long side, so A4's height runs across both halves.
    const double half_width = a4.height / 2;
    const double half_height = a4.width;
    const double scale = std::min(half_width / shown.width, half_height / shown.height);
    const double left = (left_half ? 0 : half_width) + (half_width - scale * shown.width) / 2;
    const double top = (half_height - scale * shown.height) / 2;
    return differing_share(rendered_page(document, page, comparison_dots_per_inch * scale), sheet, pixels(left),
                           pixels(top));
}

} // namespace bogenlauf::testing
