/*
 * Finds what the plug-in would silently ignore, misread, clamp or render as nothing in an effect
 * definition that already parsed. DefinitionChecker parses the same text again with pugixml so
 * that each finding carries the offset of its element or attribute. For declared parameters and
 * their types it consults the parsed XMLEffectDefinition, through a name-to-type map built once in
 * the constructor and shared by the execution, identity and overlay checks. run() calls the
 * section checks, adds the unknown-name findings, then stable-sorts everything by offset so the
 * output follows the text. Most findings are warnings; out-of-range or non-finite numbers and,
 * when rendering, processes without a cuda kernel are errors.
 */
#include "DefinitionChecker.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "NumberText.h"
#include "SchemaCheck.h"
#include "definition/DefinitionError.h"
#include "definition/DefinitionNumbers.h"
#include "definition/EffectVersion.h"
#include "definition/FrameworkParameterNames.h"
#include "definition/IdentityOperators.h"
#include "definition/NamedColors.h"
#include "definition/ParameterTypes.h"
#include "definition/XMLEffectDefinition.h"
#include "util/AsciiLower.h"
#include "util/SplitText.h"

namespace {

using OverlayType = XMLEffectDefinition::OverlayType;

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// What an overlay attribute must name.
enum class Need { Declared, Position2D, SingleValue, Boolean };

// Pairs an overlay attribute with the kind of parameter it must name.
struct Binding {
    const char* attribute;
    Need need;
};

// The parameters each kind of control reads; `visible_when` comes on top.
std::vector<Binding> bindingsOf(OverlayType type) {
    switch (type) {
        case OverlayType::point:
            return {{"param", Need::Position2D}};
        case OverlayType::radius:
            return {{"param", Need::SingleValue}, {"center", Need::Position2D}};
        case OverlayType::scale2d:
        case OverlayType::ellipse:
            return {{"param", Need::Position2D}, {"center", Need::Position2D}};
        case OverlayType::vslider:
            return {{"param", Need::SingleValue}};
        case OverlayType::vector:
            return {{"direction", Need::SingleValue},
                    {"magnitude", Need::SingleValue},
                    {"center", Need::Position2D}};
        case OverlayType::qualifier:
            return {{"param", Need::Declared}};
    }
    // Reached only for a value outside the enumerators listed above.
    return {};
}

// The host kind a need asks for, and how messages call it.
bool satisfies(Need need, const ParameterTypeInfo& type) {
    // Decided by fetchedAs, the kind the plug-in fetches from the host, not by the XML type name.
    // Any type fetched as Double therefore meets SingleValue.
    switch (need) {
        case Need::Declared:
            return true;
        case Need::Position2D:
            return type.fetchedAs == HostParamKind::Double2D;
        case Need::SingleValue:
            return type.fetchedAs == HostParamKind::Double;
        case Need::Boolean:
            return type.fetchedAs == HostParamKind::Boolean;
    }
    return false;
}

// Declared has no particular type to name, so it falls through to the generic wording.
const char* describeNeed(Need need) {
    switch (need) {
        case Need::Position2D:
            return "a vec2 parameter";
        case Need::SingleValue:
            return "a double or float parameter";
        case Need::Boolean:
            return "a bool parameter";
        case Need::Declared:
            break;
    }
    return "a parameter";
}

// The xmlNames, comma-separated in the order knownParameterTypes gives them, for the unknown-type
// message.
std::string knownTypeList() {
    std::string list;
    for (const ParameterTypeInfo& type : knownParameterTypes()) {
        list += list.empty() ? "" : ", ";
        list += type.xmlName;
    }
    return list;
}

// Accepts ASCII hex digits in either case, as the #rgb and #rrggbb colour forms need.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Holds references to the caller's text, line index, definition and launcher set, so these must
// outlive it. findDefinitionProblems builds a checker and runs it once in a single expression, and
// run() moves the findings out.
class DefinitionChecker {
  public:
    DefinitionChecker(const std::string& text, const LineIndex& lines,
                      const XMLEffectDefinition& definition,
                      const std::optional<std::set<std::string>>& launchers, bool rendered)
        : _text(text),
          _lines(lines),
          _definition(definition),
          _launchers(launchers),
          _rendered(rendered) {
        // With a repeated name the later declaration counts, as in lookups.
        for (const XMLEffectDefinition::ParameterDef& parameter : definition.getParameters()) {
            // The map keeps a pointer to the entry that parameterTypeInfo returns for each
            // declared type.
            _types[parameter.name] = &parameterTypeInfo(parameter.type);
        }
    }

    std::vector<Diagnostic> run() {
        // The same text the definition was parsed from, parsed the same way,
        // so that every finding can point at its element.
        if (!_document.load_string(_text.c_str())) {
            return {};
        }
        // A missing element gives a null pugixml node, whose children and attributes are empty, so
        // the checks below then find nothing.
        const pugi::xml_node effect = _document.child("effect");
        checkVersion(effect);
        checkParameters(effect.child("parameters"));
        checkNames(effect);
        checkInputsAndResources(effect);
        checkPipeline(effect.child("pipeline"));
        checkIdentityConditions(effect.child("identity_conditions"));
        checkOverlays(effect.child("overlays"));
        for (Diagnostic& unknown : findUnknownNames(_text)) {
            _found.push_back(std::move(unknown));
        }
        // A stable sort keeps findings at the same offset in the order they were produced, for
        // example an unknown type before a later finding on the same attribute.
        std::stable_sort(
            _found.begin(), _found.end(),
            [](const Diagnostic& a, const Diagnostic& b) { return a.offset < b.offset; });
        return std::move(_found);
    }

  private:
    void report(Diagnostic::Severity severity, std::ptrdiff_t offset, std::string message) {
        _found.push_back({severity, offset, std::move(message)});
    }
    void warn(std::ptrdiff_t offset, std::string message) {
        report(Diagnostic::Severity::Warning, offset, std::move(message));
    }

    // Reports what is wrong with `reading`, a number in attribute `name` of
    // `node`: `shown` is the text as the message quotes it, `misread` what
    // the plug-in does with text that is no number.
    void reportNumber(const pugi::xml_node& node, const char* name, const std::string& what,
                      const std::string& shown, const NumberReading& reading,
                      const std::string& misread) {
        // A clean number reports nothing. Text that is no number, wholly or after a leading part,
        // is a warning saying what the plug-in makes of it. Out-of-range and non-finite values are
        // errors. Each finding is placed at the attribute.
        const std::ptrdiff_t at = offsetOf(node, node.attribute(name));
        const std::string head = what + ", attribute " + quoted(name) + ": " + shown;
        switch (reading.kind) {
            case NumberReading::Kind::Number:
                return;
            case NumberReading::Kind::Prefix:
            case NumberReading::Kind::NotANumber:
                warn(at, head + " is not a number; " + misread);
                return;
            case NumberReading::Kind::OutOfRange:
                report(Diagnostic::Severity::Error, at, head + " is out of range");
                return;
            case NumberReading::Kind::NotFinite:
                report(Diagnostic::Severity::Error, at, head + " is not a finite number");
                return;
        }
    }

    // A reading with the prefix "12" gives "the plug-in reads 12"; an empty prefix gives "the
    // plug-in reads 0".
    static std::string readAs(const NumberReading& reading) {
        return "the plug-in reads " + (reading.prefix.empty() ? "0" : reading.prefix);
    }

    // An absent attribute is not checked. singlePrecision is passed to readReal for values the
    // plug-in reads as float, such as the overlay fixed_x and fixed_magnitude.
    void checkReal(const pugi::xml_node& node, const char* name, const std::string& what,
                   bool singlePrecision = false) {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) {
            return;
        }
        const NumberReading reading = readReal(attribute.value(), singlePrecision);
        reportNumber(node, name, what, quoted(attribute.value()), reading, readAs(reading));
    }

    // The message quotes pugixml's as_int reading of the text as what the plug-in reads.
    void checkWhole(const pugi::xml_node& node, const char* name, const std::string& what) {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) {
            return;
        }
        reportNumber(node, name, what, quoted(attribute.value()), readWhole(attribute.value()),
                     "the plug-in reads " + std::to_string(attribute.as_int()));
    }

    // The comma list of attribute `name`; only the first `used` pieces are
    // read.
    void checkRealList(const pugi::xml_node& node, const char* name, const std::string& what,
                       std::size_t used) {
        // Messages number the pieces from 1, as in "value 2 'x'". Passing SIZE_MAX checks every
        // piece.
        const std::vector<std::string> pieces = splitText(node.attribute(name).as_string(), ',');
        for (std::size_t i = 0; i < pieces.size() && i < used; ++i) {
            const NumberReading reading = readReal(pieces[i]);
            reportNumber(node, name, what,
                         "value " + std::to_string(i + 1) + " " + quoted(pieces[i]), reading,
                         readAs(reading));
        }
    }

    // A parameter of unknown type gets one warning and no other checks. A known type with no host
    // parameter is warned about but still checked according to its form.
    void checkParameters(const pugi::xml_node& parameters) {
        for (const pugi::xml_node node : parameters.children("parameter")) {
            const std::string name = node.attribute("name").as_string();
            const pugi::xml_attribute typeText = node.attribute("type");
            const ParameterTypeInfo& type = parameterTypeInfo(typeText.as_string());
            const std::string what = "parameter " + quoted(name);
            if (type.type == ParameterType::Unknown) {
                warn(offsetOf(node, typeText),
                     what + ": unknown type " + quoted(typeText.as_string()) +
                         "; the plug-in leaves it out (known types: " + knownTypeList() + ")");
                continue;
            }
            if (type.ofxType == nullptr) {
                warn(offsetOf(node, typeText), what + ": type " + quoted(type.xmlName) +
                                                   " has no host parameter; the plug-in leaves "
                                                   "it out of the panel");
            }
            switch (type.form) {
                case ParameterForm::Number:
                    for (const char* attribute :
                         {"default", "min", "max", "displayMin", "displayMax", "inc"}) {
                        checkReal(node, attribute, what);
                    }
                    // Runs after the number checks, so a malformed number is reported first and is
                    // then judged as attributeDouble reads it.
                    checkRange(node, type, what);
                    break;
                case ParameterForm::Choice:
                    checkReal(node, "default", what);
                    break;
                case ParameterForm::Curve:
                    checkWhole(node, "curve_background", what);
                    break;
                case ParameterForm::Components:
                    checkComponents(node, type, what);
                    break;
                case ParameterForm::None:
                case ParameterForm::Boolean:
                case ParameterForm::Text:
                case ParameterForm::FilePath:
                    break;
            }
        }
    }

    // Two styles: component child elements, each with its own default, min, max and inc, or comma
    // lists on the parameter itself. When any component child exists, the lists are not checked.
    // Without a default attribute, min and max lists are skipped too.
    void checkComponents(const pugi::xml_node& node, const ParameterTypeInfo& type,
                         const std::string& what) {
        if (node.child("component")) {
            for (const pugi::xml_node component : node.children("component")) {
                const std::string componentWhat =
                    "component " + quoted(component.attribute("name").as_string()) + " of " + what;
                for (const char* attribute : {"default", "min", "max", "inc"}) {
                    checkReal(component, attribute, componentWhat);
                }
            }
            return;
        }
        if (!node.attribute("default")) {
            return;
        }
        checkComponentCount(node, type, what);
        checkRealList(node, "default", what, type.componentCount());
        checkRealList(node, "min", what, SIZE_MAX);
        checkRealList(node, "max", what, SIZE_MAX);
    }

    // The plug-in reports the version to the host as two numbers.
    void checkVersion(const pugi::xml_node& effect) {
        const pugi::xml_attribute version = effect.attribute("version");
        // Warns only when the attribute is present and parseEffectVersion rejects it.
        if (version && !parseEffectVersion(version.value())) {
            warn(offsetOf(effect, version), "version " + quoted(version.value()) +
                                                " is not MAJOR.MINOR; the plug-in reports 1.0");
        }
    }

    // What the host makes of a number parameter's default and range: the
    // plug-in's own reading (min 0 and max 1 when absent), clamped by the
    // host, integers truncated.
    void checkRange(const pugi::xml_node& node, const ParameterTypeInfo& type,
                    const std::string& what) {
        const pugi::xml_attribute defaultText = node.attribute("default");
        const pugi::xml_attribute minText = node.attribute("min");
        const pugi::xml_attribute maxText = node.attribute("max");
        // Absent attributes take the plug-in's values: default 0, min 0, max 1.
        const double value = attributeDouble(defaultText, 0.0);
        const double minimum = attributeDouble(minText, 0.0);
        const double maximum = attributeDouble(maxText, 1.0);
        // Non-finite values were already reported by checkReal, so they are left out of the range
        // checks.
        if (!std::isfinite(value) || !std::isfinite(minimum) || !std::isfinite(maximum)) {
            return;  // reported as numbers out of range
        }
        const bool isInt = type.fetchedAs == HostParamKind::Int;
        // Placed at min when it is given, otherwise at max. For example, a lone max="-1" meets the
        // implied min 0 and warns at max. Default checks stop here, since the range is empty.
        if (minimum > maximum) {
            warn(offsetOf(node, minText ? minText : maxText),
                 what + ": min " + number(minimum) + " is above max " + number(maximum) +
                     "; the host gets an empty range");
            return;
        }
        // Only types fetched as Int are checked; for example, default 2.7 is reported as truncated
        // to 2.
        if (defaultText && isInt && value != std::trunc(value)) {
            warn(offsetOf(node, defaultText),
                 what + ": default " + quoted(defaultText.value()) +
                     " is not a whole number; the plug-in truncates it to " +
                     number(std::trunc(value)));
        }
        // Compares the untruncated value. With min="2" max="5" and no default, the implied 0 is
        // outside and the warning is placed at min.
        if (value < minimum || value > maximum) {
            warn(offsetOf(node, defaultText ? defaultText : (minText ? minText : maxText)),
                 what + ": default " + number(value) + " is outside [" + number(minimum) + ", " +
                     number(maximum) + "]" +
                     (minText && maxText ? "" : " (min 0 and max 1 when not given)") +
                     "; the host clamps it");
        }
    }

    // A default list reads one number per component; missing ones leave the
    // component out, extra ones are dropped.
    void checkComponentCount(const pugi::xml_node& node, const ParameterTypeInfo& type,
                             const std::string& what) {
        // For example, an RGBA colour with default "1,0,0" is accepted, while "1,0" warns that it
        // has 2 values and that the type takes 4 (or 3, alpha 1).
        const std::size_t count = splitText(node.attribute("default").as_string(), ',').size();
        const std::size_t expected = type.componentCount();
        // A colour with alpha may leave alpha out (1).
        const bool alphaLeftOut = type.type == ParameterType::ColorRgba && count == 3;
        if (count != expected && !alphaLeftOut) {
            warn(offsetOf(node, node.attribute("default")),
                 what + ": default has " + std::to_string(count) + " value" +
                     (count == 1 ? "" : "s") + "; a " + type.xmlName + " takes " +
                     std::to_string(expected) +
                     (type.type == ParameterType::ColorRgba ? " (or 3, alpha 1)" : ""));
        }
    }

    // %g keeps six significant digits, so 0.1 prints as 0.1 and 1e-7 as 1e-07.
    static std::string number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    // Parameters and groups share one set of names at the host, together
    // with the framework's own parameters; clips and resources have their own.
    void checkNames(const pugi::xml_node& effect) {
        // Framework names are seeded with offset -1, so a clash with them reads differently from a
        // clash with an earlier declaration. emplace keeps the first entry, unlike _types, where
        // the later declaration wins. Groups under "ui" go into the same map.
        std::map<std::string, std::ptrdiff_t> taken;
        for (const char* name : FrameworkParameterNames::ALL) {
            taken.emplace(name, -1);
        }
        for (const pugi::xml_node node : effect.child("parameters").children("parameter")) {
            checkName(node, "parameter", taken);
        }
        for (const pugi::xml_node node : effect.child("ui").children("group")) {
            checkName(node, "group", taken);
        }
    }

    void checkName(const pugi::xml_node& node, const char* kind,
                   std::map<std::string, std::ptrdiff_t>& taken) {
        const pugi::xml_attribute name = node.attribute("name");
        // A missing name reads as empty, so two entries without names also collide.
        const auto [first, isNew] = taken.emplace(name.as_string(), offsetOf(node, name));
        if (isNew) {
            return;
        }
        std::string message = std::string(kind) + " name " + quoted(name.as_string());
        if (first->second < 0) {
            message += " is taken by a parameter every effect has";
        } else {
            message +=
                " is already used at line " + std::to_string(_lines.positionOf(first->second).line);
        }
        warn(offsetOf(node, name), message);
    }

    // Inputs and textures each get their own map, so an input and a texture may share a name. A
    // texture's channels must be a whole number.
    void checkInputsAndResources(const pugi::xml_node& effect) {
        std::map<std::string, std::ptrdiff_t> clips;
        for (const pugi::xml_node source : effect.child("inputs").children("source")) {
            checkUnique(source, "input", clips);
        }
        std::map<std::string, std::ptrdiff_t> textures;
        for (const pugi::xml_node texture : effect.child("resources").children("texture")) {
            checkUnique(texture, "texture", textures);
            checkWhole(texture, "channels",
                       "texture " + quoted(texture.attribute("name").as_string()));
        }
    }

    void checkUnique(const pugi::xml_node& node, const char* kind,
                     std::map<std::string, std::ptrdiff_t>& seen) {
        const pugi::xml_attribute name = node.attribute("name");
        const auto [first, isNew] = seen.emplace(name.as_string(), offsetOf(node, name));
        if (!isNew) {
            warn(offsetOf(node, name), std::string(kind) + " name " + quoted(name.as_string()) +
                                           " is already used at line " +
                                           std::to_string(_lines.positionOf(first->second).line));
        }
    }

    // The pipeline's own executions attribute is checked first, then each process in order, with
    // "unnamed_process" in messages when a process has no name.
    void checkPipeline(const pugi::xml_node& pipeline) {
        checkExecutions(pipeline, "pipeline");
        for (const pugi::xml_node process : pipeline.children("process")) {
            const std::string what =
                "process " + quoted(process.attribute("name").as_string("unnamed_process"));
            checkExecutions(process, what);
            // `rendered` is false only when missing kernels are allowed.
            if (_rendered && !process.child("cuda")) {
                report(Diagnostic::Severity::Error, offsetOf(process),
                       what +
                           " has no cuda kernel (the kernels both back-ends run); every frame "
                           "would come out transparent black");
            }
            // Comments and text are skipped. executions is checked on cuda, opencl and metal
            // kernels, the launcher only on cuda ones.
            for (const pugi::xml_node kernel : process.children()) {
                if (kernel.type() != pugi::node_element) {
                    continue;
                }
                const std::string platform = kernel.name();
                if (platform == "cuda" || platform == "opencl" || platform == "metal") {
                    checkWhole(
                        kernel, "executions",
                        platform + " kernel " + quoted(kernel.attribute("file").as_string()));
                }
                if (platform == "cuda") {
                    checkLauncher(kernel);
                }
            }
        }
    }

    // Both back-ends run the CUDA kernels, through launchers compiled into
    // the plug-in.
    void checkLauncher(const pugi::xml_node& kernel) {
        // With no known launcher set there is nothing to compare against. The list in the message
        // comes from a std::set, so it is in sorted order.
        if (!_launchers) {
            return;
        }
        const pugi::xml_attribute file = kernel.attribute("file");
        const std::string stem = XMLEffectDefinition::kernelStem(file.as_string());
        if (_launchers->count(stem) == 0) {
            std::string known;
            for (const std::string& launcher : *_launchers) {
                known += (known.empty() ? "" : ", ") + launcher;
            }
            warn(offsetOf(kernel, file), "cuda kernel " + quoted(file.as_string()) +
                                             " has no launcher in this build" +
                                             (known.empty() ? std::string(" (it has none)")
                                                            : " (launchers: " + known + ")") +
                                             "; its passes render nothing");
        }
    }

    // An execution count: a decimal number of at least 1, or "param:" and an
    // int, float or double parameter.
    void checkExecutions(const pugi::xml_node& node, const std::string& what) {
        // A missing or empty attribute is not checked. A "param:" value must name a declared int,
        // float or double parameter; otherwise the warning says the plug-in runs once.
        const pugi::xml_attribute attribute = node.attribute("executions");
        const std::string text = attribute.as_string();
        if (!attribute || text.empty()) {
            return;
        }
        const std::ptrdiff_t at = offsetOf(node, attribute);
        const std::string head = what + ", attribute 'executions': ";
        const std::string prefix = "param:";
        if (text.compare(0, prefix.size(), prefix) == 0) {
            const std::string name = text.substr(prefix.size());
            const ParameterTypeInfo* type = declaredType(name);
            if (type == nullptr) {
                warn(at, head + "parameter " + quoted(name) +
                             " is not declared; the plug-in runs once");
            } else if (type->fetchedAs != HostParamKind::Int &&
                       type->fetchedAs != HostParamKind::Double) {
                warn(at, head + "parameter " + quoted(name) + " is of type " +
                             quoted(_definition.getParameter(name).type) +
                             "; only int, float and double parameters give a count, the "
                             "plug-in runs once");
            }
            return;
        }
        // Out of range is an error. Other text is run as its leading digits, so "3x" runs 3 times
        // and "x" runs once. A clean number below 1, such as "0", also runs once.
        const NumberReading reading = readWhole(text);
        if (reading.kind == NumberReading::Kind::OutOfRange) {
            report(Diagnostic::Severity::Error, at, head + quoted(text) + " is out of range");
        } else if (reading.kind != NumberReading::Kind::Number) {
            const long count = reading.prefix.empty() ? 0 : std::stol(reading.prefix);
            warn(at, head + quoted(text) + " is not a count; the plug-in runs " +
                         (count > 1 ? std::to_string(count) + " times" : std::string("once")));
        } else if (std::stol(reading.prefix) < 1) {
            warn(at, head + quoted(text) + " is below 1; the plug-in runs once");
        }
    }

    // Each condition's first parameter child is checked. The operator must be known; only declared
    // parameters are type-checked; the compared value must be a number.
    void checkIdentityConditions(const pugi::xml_node& conditions) {
        for (const pugi::xml_node condition : conditions.children("condition")) {
            const pugi::xml_node node = condition.child("parameter");
            const std::string name = node.attribute("name").as_string();
            const std::string what = "identity condition on " + quoted(name);
            const pugi::xml_attribute op = node.attribute("operator");
            if (!identityOperator(op.as_string())) {
                warn(offsetOf(node, op), what + ": unknown operator " + quoted(op.as_string()) +
                                             "; the condition never holds (known operators: " +
                                             identityOperatorList() + ")");
            }
            const ParameterTypeInfo* type = declaredType(name);
            if (type != nullptr && !comparable(*type)) {
                warn(offsetOf(node, node.attribute("name")),
                     what + ": a parameter of type " + quoted(_definition.getParameter(name).type) +
                         " has no single number to compare; the plug-in compares 0");
            }
            checkReal(node, "value", what);
        }
    }

    // The parameter must be read at render time and have a Double, Int or Bool value. A type
    // without a value kind is not comparable.
    static bool comparable(const ParameterTypeInfo& type) {
        if (!type.readAtRender || !type.value) {
            return false;
        }
        const ParameterValue::Type kind = *type.value;
        return kind == ParameterValue::Type::Double || kind == ParameterValue::Type::Int ||
               kind == ParameterValue::Type::Bool;
    }

    // Only top-level overlays of a known type are checked here; unknown element names are left to
    // SchemaCheck. An overlay with a missing or empty param is warned about, and its nested
    // overlays are not checked.
    void checkOverlays(const pugi::xml_node& overlays) {
        for (const pugi::xml_node node : overlays.children()) {
            if (node.type() != pugi::node_element) {
                continue;
            }
            OverlayType type = OverlayType::point;
            // Other names are unknown elements (SchemaCheck).
            if (!XMLEffectDefinition::findOverlayType(node.name(), type)) {
                continue;
            }
            if (node.attribute("param").as_string()[0] == '\0') {
                warn(offsetOf(node),
                     "overlay " + quoted(node.name()) + " has no 'param'; the plug-in ignores it");
                continue;
            }
            // Top-level overlays start at depth 1.
            checkOverlay(node, type, 1);
        }
    }

    // Every overlay's bindings get visible_when as a Boolean. Recursion descends only into child
    // elements that are nestable and of a known type, and stops at MAX_OVERLAY_NESTING. Nested
    // overlays get no empty-param warning.
    void checkOverlay(const pugi::xml_node& node, OverlayType type, int depth) {
        const std::string what = "overlay " + quoted(node.name());
        std::vector<Binding> bindings = bindingsOf(type);
        bindings.push_back({"visible_when", Need::Boolean});
        for (const Binding& binding : bindings) {
            checkBinding(node, binding, what);
        }
        checkReal(node, "fixed_x", what, true);
        checkReal(node, "fixed_magnitude", what, true);
        checkColor(node, what);

        if (depth >= XMLEffectDefinition::MAX_OVERLAY_NESTING) {
            return;
        }
        for (const pugi::xml_node child : node.children()) {
            OverlayType childType = OverlayType::point;
            if (child.type() == pugi::node_element &&
                XMLEffectDefinition::isNestableOverlay(child.name()) &&
                XMLEffectDefinition::findOverlayType(child.name(), childType)) {
                checkOverlay(child, childType, depth + 1);
            }
        }
    }

    // An empty attribute is skipped, since a missing binding is not an error here. An undeclared
    // name or a type of the wrong kind is a warning at the attribute.
    void checkBinding(const pugi::xml_node& node, const Binding& binding, const std::string& what) {
        const pugi::xml_attribute attribute = node.attribute(binding.attribute);
        const std::string name = attribute.as_string();
        if (name.empty()) {
            return;
        }
        const std::string head = what + ", attribute " + quoted(binding.attribute) + ": ";
        const ParameterTypeInfo* type = declaredType(name);
        if (type == nullptr) {
            warn(offsetOf(node, attribute),
                 head + "parameter " + quoted(name) + " is not declared");
        } else if (!satisfies(binding.need, *type)) {
            warn(offsetOf(node, attribute), head + "needs " + describeNeed(binding.need) +
                                                ", but " + quoted(name) + " is of type " +
                                                quoted(_definition.getParameter(name).type));
        }
    }

    // Three forms are accepted: '#' with three or six hex digits, such as "#f0a" or "#ff00aa"; a
    // comma list of up to three single-precision numbers; or a colour name matched
    // case-insensitively.
    void checkColor(const pugi::xml_node& node, const std::string& what) {
        const pugi::xml_attribute attribute = node.attribute("color");
        const std::string text = attribute.as_string();
        if (text.empty()) {
            return;
        }
        const std::ptrdiff_t at = offsetOf(node, attribute);
        const std::string head = what + ", attribute 'color': ";
        if (text[0] == '#') {
            // The size includes the '#', hence 4 and 7.
            bool hex = text.size() == 4 || text.size() == 7;
            for (std::size_t i = 1; hex && i < text.size(); ++i) {
                hex = isHexDigit(text[i]);
            }
            if (!hex) {
                warn(at, head + quoted(text) +
                             " is neither #rgb nor #rrggbb; the plug-in draws what it cannot "
                             "read at full value");
            }
        } else if (text.find(',') != std::string::npos) {
            // Read as "%f,%f,%f": reading stops at the first piece that is
            // no number.
            const std::vector<std::string> pieces = splitText(text, ',');
            // Only the first three pieces are read. Reporting stops at the first piece that is not
            // a number, because the plug-in stops there; an out-of-range piece does not stop it.
            for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
                const NumberReading reading = readReal(pieces[i], true);
                reportNumber(node, "color", what,
                             "value " + std::to_string(i + 1) + " " + quoted(pieces[i]), reading,
                             "the plug-in stops reading the colour there and draws the rest at "
                             "full value");
                if (reading.kind == NumberReading::Kind::Prefix ||
                    reading.kind == NumberReading::Kind::NotANumber) {
                    return;
                }
            }
        } else if (namedColors().count(asciiLower(text)) == 0) {
            warn(at, head + "unknown colour " + quoted(text) + "; the plug-in draws white");
        }
    }

    // The type of a declared parameter, or null when no parameter has that
    // name.
    const ParameterTypeInfo* declaredType(const std::string& name) const {
        const auto found = _types.find(name);
        return found == _types.end() ? nullptr : found->second;
    }

    const std::string& _text;
    const LineIndex& _lines;
    const XMLEffectDefinition& _definition;
    const std::optional<std::set<std::string>>& _launchers;
    // True when every process must have a cuda kernel.
    bool _rendered;
    std::map<std::string, const ParameterTypeInfo*> _types;
    // The pugixml tree that run() loads from _text, whose nodes the checks pass to offsetOf.
    pugi::xml_document _document;
    std::vector<Diagnostic> _found;
};

}  // namespace

// `rendered` makes a process without a cuda kernel an error; the findings come back sorted by
// offset.
std::vector<Diagnostic> findDefinitionProblems(
    const std::string& text, const LineIndex& lines, const XMLEffectDefinition& definition,
    const std::optional<std::set<std::string>>& launchers, bool rendered) {
    return DefinitionChecker(text, lines, definition, launchers, rendered).run();
}
