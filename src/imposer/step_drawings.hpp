// The printing steps as drawings, for the first page of the preview: the
// stack in the tray for each pass, which side up and which edge first, the
// mark of the first pass, the way from one pass to the next as an arrow, the
// fold. Drawn from the same records as the steps' text.
#pragma once

#include <string>
#include <vector>

#include "imposer/printing_steps.hpp"

namespace bogenlauf::imposer {

// The content stream of a page of `width` by `height` points that draws the
// steps side by side, in their order; its font is /Schrift.
std::string drawn_steps(const std::vector<printing_step>& steps, double width, double height);

} // namespace bogenlauf::imposer
