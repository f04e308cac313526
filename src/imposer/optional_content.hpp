// The document's layers (optional content) as a printout shows them.
#pragma once

#include <map>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace bogenlauf::imposer {

// Which layers a printout shows: those the document's default
// configuration shows, each changed where that configuration asks for the
// state the layer names for printing. The booklet carries them with these
// states as its own default and no state for printing of its own, so that
// every viewer and printer driver that knows layers shows what a printout
// of the document shows, without being asked to print, and the content of
// the pages stays as it is stored.
class print_layers {
public:
    explicit print_layers(QPDF& document);

    // Whether the object's /OC, a layer or a combination of layers, keeps
    // it out of a printout.
    [[nodiscard]] bool hide(QPDFObjectHandle object) const;

    // The booklet's /OCProperties: the document's layers with their states
    // in print as the default; uninitialized where the document has none.
    [[nodiscard]] QPDFObjectHandle for_booklet() const { return for_booklet_; }

private:
    [[nodiscard]] bool shows(QPDFObjectHandle content, int depth) const;
    [[nodiscard]] bool layer_shown(const QPDFObjectHandle& layer) const;

    std::map<QPDFObjGen, bool> shown_; // for each layer, whether a printout shows it
    QPDFObjectHandle for_booklet_;
};

} // namespace bogenlauf::imposer
