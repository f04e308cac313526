// The annotations a printout of the document shows, drawn into their pages.
#pragma once

#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "imposer/optional_content.hpp"

namespace bogenlauf::imposer {

// Draws into its page every annotation that a printout of the document
// shows, as the PDF library flattens them for printing, in its appearance.
// An annotation without one gets one drawn as viewers draw it: form fields
// from their values, password fields masked, the common kinds of markup
// from their dictionaries. The others, links among them, stay out, as they
// do in print, and so do those on a layer that is not printed. Gives for
// each page what a printout shows but cannot be drawn, for the user.
std::vector<std::vector<std::string>> draw_printed_annotations(QPDF& document, std::vector<QPDFPageObjectHelper>& pages,
                                                               const print_layers& layers);

} // namespace bogenlauf::imposer
