// The parameters section and the ui section that arranges its parameters.
#include <pugixml.hpp>

#include <stdexcept>

#include "definition/DefinitionError.h"
#include "definition/DefinitionNumbers.h"
#include "definition/ParameterTypes.h"
#include "definition/XMLEffectDefinition.h"
#include "util/CLocale.h"
#include "util/Logger.h"
#include "util/SplitText.h"

namespace {

using ParameterDef = XMLEffectDefinition::ParameterDef;
using ParameterComponentDef = XMLEffectDefinition::ParameterComponentDef;
using ParameterOptionDef = XMLEffectDefinition::ParameterOptionDef;

// One piece of the list in attribute `name` of parameter `node`. A piece that
// does not begin with a number, or is out of range, fails the definition with
// the conversion's own text ("stod"), located at the attribute.
double listNumber(const std::string& piece, const pugi::xml_node& node, const char* name) {
    try {
        return stodInCLocale(piece);
    } catch (const std::exception& error) {
        // The error is placed at the whole attribute on the parameter node, not at the offending
        // piece within the list.
        throw DefinitionError(error.what(), node, node.attribute(name),
                              "parameter '" + std::string(node.attribute("name").as_string()) +
                                  "', attribute '" + name + "'");
    }
}

std::vector<double> parseNumberList(const pugi::xml_node& node, const char* name) {
    std::vector<double> numbers;
    // Pieces are converted in order, and the first bad one ends parsing with a DefinitionError;
    // for example min="0,0.5,1" gives {0, 0.5, 1}.
    for (const std::string& piece : splitText(node.attribute(name).as_string(), ',')) {
        numbers.push_back(listNumber(piece, node, name));
    }
    return numbers;
}

void readNumeric(const pugi::xml_node& node, ParameterDef& parameter) {
    parameter.defaultValue = attributeDouble(node.attribute("default"), 0.0);
    parameter.minValue = attributeDouble(node.attribute("min"), 0.0);
    parameter.maxValue = attributeDouble(node.attribute("max"), 1.0);
    // displayMin and displayMax are read after min and max because they fall back to them:
    // min="-1" max="2" with no display bounds shows the range -1 to 2. With no attributes at all
    // the range is 0 to 1, the step 0.1 and the default 0.
    parameter.displayMin = attributeDouble(node.attribute("displayMin"), parameter.minValue);
    parameter.displayMax = attributeDouble(node.attribute("displayMax"), parameter.maxValue);
    parameter.increment = attributeDouble(node.attribute("inc"), 0.1);
}

void readChoice(const pugi::xml_node& node, ParameterDef& parameter) {
    // The default is read as a number whatever the options' values are. Options keep document
    // order, and duplicate values are not rejected.
    parameter.defaultValue = attributeDouble(node.attribute("default"), 0.0);
    for (const pugi::xml_node optionNode : node.children("option")) {
        ParameterOptionDef option;
        option.value = optionNode.attribute("value").as_string();
        if (option.value.empty()) {
            throw DefinitionError("Option must have a value attribute", optionNode);
        }
        // A missing label shows the value itself, so <option value="soft"/> is labelled "soft".
        option.label = optionNode.attribute("label").as_string(option.value.c_str());
        parameter.options.push_back(option);
    }
}

void readComponentList(const pugi::xml_node& node, ParameterDef& parameter) {
    // Defaults are split as text and converted only when used, while the min and max lists are
    // converted whole up front. So a bad number anywhere in min or max fails the definition, even
    // past the components made.
    const std::vector<std::string> defaults = splitText(node.attribute("default").as_string(), ',');
    const std::vector<double> minima = parseNumberList(node, "min");
    const std::vector<double> maxima = parseNumberList(node, "max");
    const ParameterTypeInfo& type = parameterTypeInfo(parameter.type);
    // The component count is the smaller of the type's component count and the number of defaults.
    // A three-component type with default="0.2,0.4" gets two components, named by the type's first
    // two component names.
    for (std::size_t i = 0; i < type.componentCount() && i < defaults.size(); ++i) {
        ParameterComponentDef component;
        component.name = type.componentName(i);
        component.defaultValue = listNumber(defaults[i], node, "default");
        // A missing list entry falls back, per component, to 0 for min and 1 for max; the step is
        // always 0.01 in this list form.
        component.minValue = i < minima.size() ? minima[i] : 0.0;
        component.maxValue = i < maxima.size() ? maxima[i] : 1.0;
        component.increment = 0.01;
        parameter.components.push_back(component);
    }
}

void readComponents(const pugi::xml_node& node, ParameterDef& parameter) {
    // Explicit <component> children take precedence over the list attributes. With neither
    // children nor a default attribute, the parameter gets no components.
    if (!node.child("component")) {
        if (node.attribute("default")) {
            readComponentList(node, parameter);
        }
        return;
    }
    for (const pugi::xml_node componentNode : node.children("component")) {
        ParameterComponentDef component;
        // Each component needs its own name here, since unlike the list form no name comes from
        // the type.
        component.name = componentNode.attribute("name").as_string();
        if (component.name.empty()) {
            throw DefinitionError("Component must have a name attribute", componentNode);
        }
        component.defaultValue = attributeDouble(componentNode.attribute("default"), 0.0);
        component.minValue = attributeDouble(componentNode.attribute("min"), 0.0);
        component.maxValue = attributeDouble(componentNode.attribute("max"), 1.0);
        component.increment = attributeDouble(componentNode.attribute("inc"), 0.01);
        parameter.components.push_back(component);
    }
}

ParameterDef parseParameter(const pugi::xml_node& node) {
    ParameterDef parameter;
    parameter.name = node.attribute("name").as_string();
    if (parameter.name.empty()) {
        throw DefinitionError("Parameter must have a name attribute", node);
    }
    parameter.type = node.attribute("type").as_string();
    if (parameter.type.empty()) {
        throw DefinitionError("Parameter must have a type attribute", node);
    }
    parameter.label = node.attribute("label").as_string();
    if (parameter.label.empty()) {
        parameter.label = parameter.name;
    }
    parameter.hint = node.attribute("hint").as_string();
    parameter.resDependent = node.attribute("res_dependent").as_string("none");

    // Which form-specific attributes are read depends on the type's form from parameterTypeInfo;
    // attributes of other forms are ignored, such as "mustexist" on a number parameter.
    switch (parameterTypeInfo(parameter.type).form) {
        case ParameterForm::Number:
            readNumeric(node, parameter);
            break;
        case ParameterForm::Boolean:
            parameter.defaultBool = node.attribute("default").as_bool(false);
            break;
        case ParameterForm::Text:
            parameter.defaultString = node.attribute("default").as_string();
            break;
        case ParameterForm::FilePath:
            parameter.defaultString = node.attribute("default").as_string();
            parameter.mustExist = node.attribute("mustexist").as_bool(false);
            break;
        case ParameterForm::Curve:
            parameter.defaultShape = node.attribute("default_shape").as_string("linear");
            parameter.curveBackground = node.attribute("curve_background").as_int(0);
            break;
        case ParameterForm::Choice:
            readChoice(node, parameter);
            break;
        case ParameterForm::Components:
            readComponents(node, parameter);
            break;
        case ParameterForm::None:
            // Buttons and unknown types keep only the common attributes.
            break;
    }
    return parameter;
}

}  // namespace

void XMLEffectDefinition::parseParameters(const pugi::xml_node& parameters) {
    for (const pugi::xml_node node : parameters.children("parameter")) {
        ParameterDef parameter = parseParameter(node);
        // A repeated name keeps both records; lookups find the later one.
        _parameterIndex[parameter.name] = _parameters.size();
        _parameters.push_back(std::move(parameter));
    }
}

void XMLEffectDefinition::requireDeclaredParameter(const std::string& name,
                                                   const pugi::xml_node& node) const {
    // Only the index is consulted, so parseParameters must run before parseUI and
    // parseIdentityConditions, or every reference fails.
    if (_parameterIndex.find(name) == _parameterIndex.end()) {
        throw DefinitionError("Referenced parameter does not exist: " + name, node);
    }
}

XMLEffectDefinition::UIParameterDef XMLEffectDefinition::parseParameterReference(
    const pugi::xml_node& reference) const {
    UIParameterDef parameter;
    parameter.name = reference.text().as_string();
    if (parameter.name.empty()) {
        throw DefinitionError("Parameter reference cannot be empty", reference);
    }
    requireDeclaredParameter(parameter.name, reference);
    return parameter;
}

void XMLEffectDefinition::parseUI(const pugi::xml_node& ui) {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Info, "XMLEffectDefinition::parseUI called");
    for (const pugi::xml_node groupNode : ui.children("group")) {
        UIGroupDef group;
        group.name = groupNode.attribute("name").as_string();
        if (group.name.empty()) {
            throw DefinitionError("group must have a name attribute", groupNode);
        }
        group.tooltip = groupNode.attribute("tooltip").as_string();
        // Groups are open unless open is given as false.
        group.open = groupNode.attribute("open").as_bool(true);
        // Either child kind is enough. A group may hold both, and a column with no parameter
        // references is accepted.
        if (!groupNode.child("column") && !groupNode.child("parameter")) {
            throw DefinitionError(
                "group must contain either columns or direct parameter references", groupNode);
        }

        // Columns are read before direct references; each list keeps its document order, but the
        // two kinds are stored separately.
        for (const pugi::xml_node columnNode : groupNode.children("column")) {
            UIColumnDef column;
            column.name = columnNode.attribute("name").as_string();
            if (column.name.empty()) {
                throw DefinitionError("Column must have a name attribute", columnNode);
            }
            column.tooltip = columnNode.attribute("tooltip").as_string();
            for (const pugi::xml_node reference : columnNode.children("parameter")) {
                column.parameters.push_back(parseParameterReference(reference));
            }
            group.columns.push_back(std::move(column));
        }
        for (const pugi::xml_node reference : groupNode.children("parameter")) {
            group.parameters.push_back(parseParameterReference(reference));
        }
        _uiGroups.push_back(std::move(group));
    }
    log->logMessage(LogLevel::Info, "XMLEffectDefinition::parseUI completed, parsed %d groups",
                    static_cast<int>(_uiGroups.size()));
}
