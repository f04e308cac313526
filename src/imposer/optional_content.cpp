/*
 * Works out once, when a print_layers is built, which of a document's layers show in print, and
 * then answers for single objects from that table. The constructor fills the map of states and
 * makes the booklet's layer dictionary from the same states, so both agree. hide follows an
 * object's /OC through layers, policies and nested expressions down to the map. Where content
 * cannot be understood, such as an unknown operator or a layer that is not listed, it counts as
 * shown.
 */
#include "imposer/optional_content.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace bogenlauf::imposer {

namespace {

// Visibility expressions nest; files made to hurt nest them without end.
constexpr int deepest_expression = 32;

// Anything but an array counts as empty, so callers can loop over a key that may be missing.
std::vector<QPDFObjectHandle> items_of(QPDFObjectHandle array)
{
    return array.isArray() ? array.getArrayAsVector() : std::vector<QPDFObjectHandle>{};
}

bool is_named(QPDFObjectHandle dictionary, const char* key, const char* name)
{
    return dictionary.isDictionary() && dictionary.getKey(key).isNameAndEquals(name);
}

// The state a layer names for printing, where the configuration asks for
// it: 1 for shown, 0 for hidden, -1 for none.
int print_state(QPDFObjectHandle layer)
{
    QPDFObjectHandle usage = layer.getKey("/Usage");
    if (!usage.isDictionary()) {
        return -1;
    }
    QPDFObjectHandle print = usage.getKey("/Print");
    if (is_named(print, "/PrintState", "/ON")) {
        return 1;
    }
    return is_named(print, "/PrintState", "/OFF") ? 0 : -1;
}

} // namespace

// Later steps overrule earlier ones, so their order matters: base state, then /ON, then /OFF, then
// the states named for printing. A layer listed under /OFF whose /PrintState is /ON ends up shown.
// Without /OCProperties the map stays empty and hide answers false.
print_layers::print_layers(QPDF& document)
{
    QPDFObjectHandle properties = document.getRoot().getKey("/OCProperties");
    if (!properties.isDictionary()) {
        return;
    }
    std::vector<QPDFObjectHandle> layers;
    for (QPDFObjectHandle& layer : items_of(properties.getKey("/OCGs"))) {
        if (layer.isIndirect() && layer.isDictionary() && shown_.count(layer.getObjGen()) == 0) {
            layers.push_back(layer);
        }
    }
    QPDFObjectHandle configuration = properties.getKey("/D");
    // An empty dictionary stands in for a missing configuration, which leaves each layer shown.
    if (!configuration.isDictionary()) {
        configuration = QPDFObjectHandle::newDictionary();
    }
    // Any base state but /OFF, a missing one included, counts as on.
    const bool base_state = !configuration.getKey("/BaseState").isNameAndEquals("/OFF");
    for (QPDFObjectHandle& layer : layers) {
        shown_[layer.getObjGen()] = base_state;
    }
    // /OFF comes second, so a layer in both lists is hidden.
    for (const auto& [key, state] : {std::pair{"/ON", true}, std::pair{"/OFF", false}}) {
        for (QPDFObjectHandle& layer : items_of(configuration.getKey(key))) {
            // Direct objects have no object number of their own to look up, and layers missing
            // from /OCGs are not added here.
            if (const auto known = shown_.find(layer.getObjGen()); layer.isIndirect() && known != shown_.end()) {
                known->second = state;
            }
        }
    }
    for (QPDFObjectHandle& usage : items_of(configuration.getKey("/AS"))) {
        // /Category may be a single name or an array of names.
        if (!is_named(usage, "/Event", "/Print") || !usage.getKey("/Category").isOrHasName("/Print")) {
            continue;
        }
        for (QPDFObjectHandle& layer : items_of(usage.getKey("/OCGs"))) {
            const auto known = shown_.find(layer.getObjGen());
            // print_state comes last, as it reads the layer as a dictionary, which only those in
            // the map are known to be. With -1 the earlier state stands.
            if (layer.isIndirect() && known != shown_.end() && print_state(layer) >= 0) {
                known->second = print_state(layer) == 1;
            }
        }
    }

    // Listing the hidden layers is enough, since a configuration without /BaseState starts with
    // its layers on.
    QPDFObjectHandle hidden = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle& layer : layers) {
        if (!shown_[layer.getObjGen()]) {
            hidden.appendItem(layer);
        }
    }
    QPDFObjectHandle booklet_configuration = QPDFObjectHandle::newDictionary();
    booklet_configuration.replaceKey("/OFF", hidden);
    for_booklet_ = QPDFObjectHandle::newDictionary();
    for_booklet_.replaceKey("/OCGs", QPDFObjectHandle::newArray(layers));
    for_booklet_.replaceKey("/D", booklet_configuration);
}

bool print_layers::hide(QPDFObjectHandle object) const
{
    if (shown_.empty() || !object.isDictionary()) {
        return false;
    }
    QPDFObjectHandle content = object.getKey("/OC");
    return content.isDictionary() && !shows(content, 0);
}

bool print_layers::layer_shown(const QPDFObjectHandle& layer) const
{
    const auto known = shown_.find(layer.getObjGen());
    // A layer the document does not list is no layer, and hides nothing.
    return !layer.isIndirect() || known == shown_.end() || known->second;
}

// A layer, or a combination of layers: by a visibility expression, or by
// a policy on a list of layers, any or all of them shown or hidden.
// NOLINTNEXTLINE(misc-no-recursion): expressions are followed at most deepest_expression deep.
bool print_layers::shows(QPDFObjectHandle content, int depth) const
{
    // Also ends expressions that contain themselves. Only this level counts as shown; the
    // operators above still apply to it.
    if (depth > deepest_expression) {
        return true;
    }
    if (content.isArray()) {
        std::vector<QPDFObjectHandle> expression = content.getArrayAsVector();
        if (expression.empty() || !expression.front().isName()) {
            return true;
        }
        const std::string operation = expression.front().getName();
        std::vector<bool> operands;
        // The operator stands at 0, so operands start at 1; each may be a layer or another array.
        for (std::size_t at = 1; at < expression.size(); ++at) {
            operands.push_back(shows(expression[at], depth + 1));
        }
        const auto shown = [](bool state) { return state; };
        // /Not takes exactly one operand; with any other number the content is shown.
        if (operation == "/Not") {
            return operands.size() != 1 || !operands.front();
        }
        if (operation == "/And") {
            return std::all_of(operands.begin(), operands.end(), shown);
        }
        return operation != "/Or" || std::any_of(operands.begin(), operands.end(), shown);
    }
    if (!content.isDictionary()) {
        return true;
    }
    // What is not marked as a combination is looked up as a single layer.
    if (!content.getKey("/Type").isNameAndEquals("/OCMD")) {
        return layer_shown(content);
    }
    // A visibility expression takes precedence: /OCGs and /P are then not read.
    if (QPDFObjectHandle expression = content.getKey("/VE"); expression.isArray()) {
        return shows(expression, depth + 1);
    }
    QPDFObjectHandle listed = content.getKey("/OCGs");
    std::vector<QPDFObjectHandle> layers =
        listed.isDictionary() ? std::vector<QPDFObjectHandle>{listed} : items_of(listed);
    // Entries that are no dictionaries, such as null, have no say in the policy.
    const auto no_layer = [](QPDFObjectHandle& layer) { return !layer.isDictionary(); };
    layers.erase(std::remove_if(layers.begin(), layers.end(), no_layer), layers.end());
    if (layers.empty()) {
        return true;
    }
    std::vector<bool> states;
    states.reserve(layers.size());
    for (const QPDFObjectHandle& layer : layers) {
        states.push_back(layer_shown(layer));
    }
    // With one layer shown and one hidden, /AllOn and /AllOff give false, /AnyOff gives true, and
    // so does the last line, which serves /AnyOn and a missing or unknown policy.
    const auto shown = [](bool state) { return state; };
    QPDFObjectHandle policy = content.getKey("/P");
    if (policy.isNameAndEquals("/AllOn")) {
        return std::all_of(states.begin(), states.end(), shown);
    }
    if (policy.isNameAndEquals("/AnyOff")) {
        return !std::all_of(states.begin(), states.end(), shown);
    }
    if (policy.isNameAndEquals("/AllOff")) {
        return std::none_of(states.begin(), states.end(), shown);
    }
    return std::any_of(states.begin(), states.end(), shown);
}

} // namespace bogenlauf::imposer
