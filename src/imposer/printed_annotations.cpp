#include "imposer/printed_annotations.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include <qpdf/Constants.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "imposer/annotation_appearances.hpp"
#include "imposer/pdf_numbers.hpp"

namespace bogenlauf::imposer {

namespace {

// Whether a printout shows the annotation, given an appearance: it has the
// print flag, is neither hidden nor invisible, nor on a layer that is not
// printed.
bool meant_for_print(QPDFAnnotationObjectHelper& annotation, const print_layers& layers)
{
    const int flags = annotation.getFlags();
    return (flags & an_print) != 0 && (flags & (an_hidden | an_invisible)) == 0 &&
           !layers.hide(annotation.getObjectHandle());
}

bool has_appearance(QPDFAnnotationObjectHelper& annotation)
{
    return annotation.getAppearanceStream("/N").isStream();
}

// The appearance the library makes for a form field's value gets the value
// only when it is written out of this document, through a filter that is
// not copied with it into the booklet: the value goes into its data now.
// The appearance is a few lines, made here.
void keep_value_in_appearance(QPDFObjectHandle appearance)
{
    Pl_Buffer made("appearance of a form field");
    if (appearance.pipeStreamData(&made, nullptr, 0, qpdf_dl_specialized, true)) {
        appearance.replaceStreamData(made.getBufferSharedPointer(), QPDFObjectHandle::newNull(),
                                     QPDFObjectHandle::newNull());
    }
}

// A password field shows a star for each character of its value.
QPDFObjectHandle masked(const std::string& value)
{
    const auto characters = std::count_if(value.begin(), value.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xc0U) != 0x80U;
    });
    return QPDFObjectHandle::newString(std::string(static_cast<std::size_t>(characters), '*'));
}

QPDFObjectHandle normal_appearances(QPDFObjectHandle annotation)
{
    QPDFObjectHandle appearances = annotation.getKey("/AP");
    return appearances.isDictionary() ? appearances.getKey("/N") : QPDFObjectHandle::newNull();
}

// The document's form, as viewers fill it in before they print.
class form_filling {
public:
    explicit form_filling(QPDF& document)
        : document_(document), form_(document), need_appearances_(form_.getNeedAppearances())
    {
        QPDFObjectHandle acroform = document.getRoot().getKey("/AcroForm");
        default_resources_ = acroform.isDictionary() ? acroform.getKey("/DR") : QPDFObjectHandle::newNull();
    }

    [[nodiscard]] QPDFObjectHandle default_resources() const { return default_resources_; }

    // Viewers make the appearances of form fields anew where the form asks
    // for it, and where a field has none.
    void fill_in(QPDFAnnotationObjectHelper& widget)
    {
        QPDFFormFieldObjectHelper field = form_.getFieldForAnnotation(widget);
        if (field.isNull()) {
            // A widget that no form lists is a field of its own.
            field = QPDFFormFieldObjectHelper(widget.getObjectHandle());
        }
        const std::string type = field.getFieldType();
        if ((type == "/Tx" || type == "/Ch") && (need_appearances_ || !has_appearance(widget))) {
            write_value(field, widget);
        } else if (type == "/Btn" && (field.isCheckbox() || field.isRadioButton())) {
            show_state(field, widget);
        }
        // The library gives the form's fonts to appearances that have
        // resources of their own to add them to.
        QPDFObjectHandle appearance = widget.getAppearanceStream("/N");
        if (appearance.isStream() && !appearance.getDict().getKey("/Resources").isDictionary()) {
            appearance.getDict().replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        }
    }

    // The widgets have their appearances now; the library flattens them
    // only once the form no longer asks for new ones.
    void end()
    {
        if (need_appearances_) {
            form_.setNeedAppearances(false);
        }
    }

private:
    void write_value(QPDFFormFieldObjectHelper& field, QPDFAnnotationObjectHelper& widget)
    {
        QPDFObjectHandle appearance = field_appearance(document_, widget.getObjectHandle(),
                                                        field.getDefaultAppearance(), default_resources_);
        QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
        appearances.replaceKey("/N", appearance);
        widget.getObjectHandle().replaceKey("/AP", appearances);
        widget.getObjectHandle().removeKey("/AS");
        if (field.getFieldType() == "/Tx" && (field.getFlags() & ff_tx_password) != 0) {
            // The value is read through the field itself, which the
            // document, never written, may keep masked.
            field.getObjectHandle().replaceKey("/V", masked(field.getValueAsString()));
        }
        field.generateAppearance(widget);
        keep_value_in_appearance(appearance);
    }

    // A check box or radio button shows the state its field's value names,
    // where the form asks for new appearances; a state that is on but has
    // no appearance gets the symbol viewers draw.
    void show_state(QPDFFormFieldObjectHelper& field, QPDFAnnotationObjectHelper& widget)
    {
        QPDFObjectHandle states = normal_appearances(widget.getObjectHandle());
        if (need_appearances_) {
            // A check box without appearances shows the state its value
            // names; a radio button's value names one of several.
            QPDFObjectHandle value = field.getValue();
            const bool shown = value.isName() && (states.isDictionary() ? states.hasKey(value.getName())
                                                                        : field.isCheckbox());
            widget.getObjectHandle().replaceKey("/AS", shown ? value : QPDFObjectHandle::newName("/Off"));
        }
        const std::string state = widget.getAppearanceState();
        if (!state.empty() && state != "/Off" && !has_appearance(widget) && !states.isStream()) {
            draw_button_appearance(document_, widget.getObjectHandle(), state, field.isRadioButton());
        }
    }

    QPDF& document_;
    QPDFAcroFormDocumentHelper form_;
    bool need_appearances_;
    QPDFObjectHandle default_resources_;
};

// Viewers show a single normal appearance whatever state the annotation
// names; the library shows it only where it names none.
void ignore_state_of_single_appearance(QPDFObjectHandle annotation)
{
    if (normal_appearances(annotation).isStream() && annotation.hasKey("/AS")) {
        annotation.removeKey("/AS");
    }
}

// Viewers show an appearance without a box in a box of the annotation's
// size; the library leaves it out.
void give_box_to_appearance(QPDFAnnotationObjectHelper& annotation)
{
    QPDFObjectHandle appearance = annotation.getAppearanceStream("/N");
    QPDFObjectHandle area = annotation.getObjectHandle().getKey("/Rect");
    if (appearance.isStream() && !appearance.getDict().getKey("/BBox").isRectangle() && area.isRectangle()) {
        const QPDFObjectHandle::Rectangle box = area.getArrayAsRectangle();
        appearance.getDict().replaceKey("/BBox", pdf_rectangle({0, 0, box.urx - box.llx, box.ury - box.lly}));
    }
}

// The kind of an annotation as the user is told it: its subtype's letters.
std::string kind_of(QPDFAnnotationObjectHelper& annotation)
{
    QPDFObjectHandle subtype = annotation.getObjectHandle().getKey("/Subtype");
    if (!subtype.isName()) {
        return "ohne Art";
    }
    std::string kind = subtype.getName().substr(1);
    std::replace_if(
        kind.begin(), kind.end(), [](char character) { return !std::isalnum(static_cast<unsigned char>(character)); },
        '?');
    return "der Art " + kind;
}

std::vector<std::string> undrawn_told(const std::map<std::string, int>& undrawn)
{
    std::vector<std::string> told;
    told.reserve(undrawn.size());
    for (const auto& [kind, count] : undrawn) {
        told.push_back(count == 1 ? "eine Anmerkung " + kind + " hat kein Aussehen und wird nicht gedruckt"
                                  : std::to_string(count) + " Anmerkungen " + kind +
                                        " haben kein Aussehen und werden nicht gedruckt");
    }
    return told;
}

} // namespace

std::vector<std::vector<std::string>> draw_printed_annotations(QPDF& document, std::vector<QPDFPageObjectHelper>& pages,
                                                               const print_layers& layers)
{
    std::vector<std::vector<std::string>> undrawn(pages.size());
    // Most documents have no annotation, and looking for them costs time.
    if (std::none_of(pages.begin(), pages.end(),
                     [](QPDFPageObjectHelper& page) { return page.getObjectHandle().hasKey("/Annots"); })) {
        return undrawn;
    }
    form_filling form(document);
    bool any_printed = false;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        std::vector<QPDFObjectHandle> printed;
        std::map<std::string, int> without_appearance;
        for (QPDFAnnotationObjectHelper& annotation : pages[at].getAnnotations()) {
            if (!meant_for_print(annotation, layers)) {
                continue;
            }
            ignore_state_of_single_appearance(annotation.getObjectHandle());
            if (annotation.getSubtype() == "/Widget") {
                form.fill_in(annotation);
            } else if (!has_appearance(annotation) &&
                       !draw_markup_appearance(document, annotation.getObjectHandle(), form.default_resources()) &&
                       annotation.getSubtype() != "/Popup") {
                ++without_appearance[kind_of(annotation)];
            }
            give_box_to_appearance(annotation);
            if (has_appearance(annotation)) {
                printed.push_back(annotation.getObjectHandle());
            }
        }
        undrawn[at] = undrawn_told(without_appearance);
        // Those left out are left out of the page; the document is not
        // written.
        if (printed.empty()) {
            pages[at].getObjectHandle().removeKey("/Annots");
        } else {
            pages[at].getObjectHandle().replaceKey("/Annots", QPDFObjectHandle::newArray(printed));
            any_printed = true;
        }
    }
    form.end();
    if (any_printed) {
        QPDFPageDocumentHelper(document).flattenAnnotations(an_print);
    }
    return undrawn;
}

} // namespace bogenlauf::imposer
