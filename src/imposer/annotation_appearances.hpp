// Appearances for the annotations that a printout shows but whose file
// gives none: viewers draw them from the annotation's dictionary, and so
// does the booklet, with content streams of its own.
#pragma once

#include <string>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace bogenlauf::imposer {

// Gives a markup annotation without an appearance one drawn from its
// dictionary (colour, opacity, border, quad points, ink lists, vertices,
// rectangle, text), as viewers draw text marked up, squares, circles,
// lines, polygons, ink and free text; free text finds the font it names
// among the form's default resources. Whether it is of such a kind.
bool draw_markup_appearance(QPDF& document, QPDFObjectHandle annotation, const QPDFObjectHandle& default_resources);

// Gives a ticked check box or a chosen radio button whose state has no
// appearance the symbol viewers draw for it: the character of its /MK /CA
// in ZapfDingbats, a tick or a dot unless it names another.
void draw_button_appearance(QPDF& document, QPDFObjectHandle widget, const std::string& state, bool radio);

// A new appearance for a form field's value, on the background and within
// the border that its /MK asks for; the value goes into it where the
// content is marked /Tx, in the font its default appearance names.
QPDFObjectHandle field_appearance(QPDF& document, const QPDFObjectHandle& widget, const std::string& default_appearance,
                                  const QPDFObjectHandle& default_resources);

} // namespace bogenlauf::imposer
