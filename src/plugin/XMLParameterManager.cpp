/*
 * Turns the definition's parameters into OFX descriptors, then arranges them into groups on a
 * page. createParameters defines each parameter through createParameter, which picks the creator
 * by type. organizeUI then defines each UI group, adds it to the first page in the map and parents
 * the referenced parameters to it, so parameters must be defined before organizeUI looks them up.
 * Both functions create a "Main" page when the caller passes none, and both report a caught
 * std::exception by logging it and returning false.
 */
#include "plugin/XMLParameterManager.h"

#include <exception>
#include <iostream>
#include <vector>

#include "definition/ParameterTypes.h"
#include "ofx/support/GroupParamDescriptor.h"
#include "plugin/RequireDescriptor.h"
#include "util/Logger.h"

namespace {

// Name of the page created when the caller supplies none.
const char MAIN_PAGE[] = "Main";

}  // namespace

bool XMLParameterManager::createParameters(const XMLEffectDefinition& definition,
                                           OFX::ImageEffectDescriptor& desc, PageMap& pages) const {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Info, "XMLParameterManager::createParameters called");
    try {
        // A page the caller already put in the map is used as it is.
        if (pages.empty()) {
            pages[MAIN_PAGE] = &createPage(MAIN_PAGE, desc);
        }
        // Parameters are defined in the order the definition lists them; the first exception stops
        // the loop.
        for (const ParameterDef& param : definition.getParameters()) {
            createParameter(param, desc);
        }
    } catch (const std::exception& error) {
        std::cerr << "Error creating parameters: " << error.what() << '\n';
        log->logMessage(LogLevel::Error, "Error creating parameters: %s", error.what());
        return false;
    }
    log->logMessage(LogLevel::Info, "XMLParameterManager::createParameters completed successfully");
    return true;
}

void XMLParameterManager::createParameter(const ParameterDef& param,
                                          OFX::ImageEffectDescriptor& desc) const {
    // Double and Float both become double parameters.
    switch (parameterTypeInfo(param.type).type) {
        case ParameterType::Double:
        case ParameterType::Float:
            createDoubleParam(param, desc);
            break;
        case ParameterType::Int:
            createIntParam(param, desc);
            break;
        case ParameterType::Bool:
            createBooleanParam(param, desc);
            break;
        case ParameterType::Choice:
            createChoiceParam(param, desc);
            break;
        case ParameterType::Color:
            createColorParam(param, desc);
            break;
        case ParameterType::Vec2:
            createVec2Param(param, desc);
            break;
        case ParameterType::Vec3:
            createVec3Param(param, desc);
            break;
        case ParameterType::ColorRgba:
            createColorRGBAParam(param, desc);
            break;
        case ParameterType::String:
            createStringParam(param, desc);
            break;
        case ParameterType::FilePath:
            createFilePathParam(param, desc);
            break;
        case ParameterType::PushButton:
            createPushButtonParam(param, desc);
            break;
        case ParameterType::Curve:
            createCurveParam(param, desc);
            break;
        case ParameterType::Vec4:
        // These types only print a warning and define nothing, so a UI reference to such a
        // parameter is later logged as not found in organizeUI.
        case ParameterType::Unknown:
            std::cerr << "Warning: Unsupported parameter type: " << param.type << '\n';
            break;
    }
}

bool XMLParameterManager::organizeUI(const XMLEffectDefinition& definition,
                                     OFX::ImageEffectDescriptor& desc, PageMap& pages) const {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Info, "XMLParameterManager::organizeUI called");
    try {
        if (pages.empty()) {
            pages[MAIN_PAGE] = &createPage(MAIN_PAGE, desc);
        }
        // Every group goes on the first entry of the map.
        OFX::PageParamDescriptor& page = *pages.begin()->second;

        int groupCount = 0;
        int parentedCount = 0;
        for (const XMLEffectDefinition::UIGroupDef& groupDef : definition.getUIGroups()) {
            OFX::GroupParamDescriptor& group =
                requireDescriptor(desc.defineGroupParam(groupDef.name), groupDef.name);
            group.setLabels(groupDef.name, groupDef.name, groupDef.name);
            group.setOpen(groupDef.open);
            // A hint is set only when the tooltip is non-empty.
            if (!groupDef.tooltip.empty()) {
                group.setHint(groupDef.tooltip);
            }
            page.addChild(group);
            ++groupCount;

            // Columns have no OFX counterpart: their parameters join the
            // group in column order, before its direct references.
            std::vector<XMLEffectDefinition::UIParameterDef> references;
            // Column parameters come before direct ones: columns [a, b] and [c] with direct [d]
            // parent in the order a, b, c, d.
            for (const XMLEffectDefinition::UIColumnDef& column : groupDef.columns) {
                references.insert(references.end(), column.parameters.begin(),
                                  column.parameters.end());
            }
            references.insert(references.end(), groupDef.parameters.begin(),
                              groupDef.parameters.end());
            for (const XMLEffectDefinition::UIParameterDef& reference : references) {
                // A name with no defined descriptor is logged and skipped, and is not counted in
                // parentedCount.
                OFX::ParamDescriptor* param = desc.getParamDescriptor(reference.name);
                if (param == nullptr) {
                    log->logMessage(LogLevel::Debug, "Parameter not found: %s",
                                    reference.name.c_str());
                    continue;
                }
                param->setParent(group);
                ++parentedCount;
            }
        }
        log->logMessage(LogLevel::Debug, "Created %d UI groups with %d total parameters",
                        groupCount, parentedCount);
    } catch (const std::exception& error) {
        log->logMessage(LogLevel::Error, "ERROR in organizeUI: %s", error.what());
        return false;
    }
    log->logMessage(LogLevel::Info, "XMLParameterManager::organizeUI completed successfully");
    return true;
}

OFX::PageParamDescriptor& XMLParameterManager::createPage(const std::string& name,
                                                          OFX::ImageEffectDescriptor& desc) const {
    // The page's name is used for all three labels.
    OFX::PageParamDescriptor& page = requireDescriptor(desc.definePageParam(name), name);
    page.setLabels(name, name, name);
    return page;
}

// Appends a note naming the dimension the value depends on; for example, "Blur radius" with
// "width" becomes "Blur radius (width-dependent)". Any other value, including an empty one, sets
// the hint unchanged.
void XMLParameterManager::applyResolutionDependency(OFX::ParamDescriptor& param,
                                                    const std::string& resDependent,
                                                    const std::string& hint) const {
    std::string note;
    if (resDependent == "width") {
        note = " (width-dependent)";
    } else if (resDependent == "height") {
        note = " (height-dependent)";
    } else if (resDependent == "xy") {
        note = " (dimension-dependent)";
    }
    param.setHint(hint + note);
}
