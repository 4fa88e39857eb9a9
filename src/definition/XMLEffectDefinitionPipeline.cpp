// The pipeline section (processes and their kernels) and the identity conditions.
#include <pugixml.hpp>

#include "definition/DefinitionError.h"
#include "definition/DefinitionNumbers.h"
#include "definition/DefinitionSchema.h"
#include "definition/XMLEffectDefinition.h"
#include "util/Logger.h"

void XMLEffectDefinition::parsePipeline(const pugi::xml_node& pipeline) {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Info, "Parsing <pipeline> section (refactored structure)");
    // Kept as text with a default of "1"; only a value other than "1" is logged.
    _effectExecutions = pipeline.attribute("executions").as_string("1");
    if (_effectExecutions != "1") {
        log->logMessage(LogLevel::Info, "Effect executions (from <pipeline>): %s",
                        _effectExecutions.c_str());
    }

    for (const pugi::xml_node processNode : pipeline.children("process")) {
        PipelineDef process;
        // Unnamed processes all share "unnamed_process", so process names are not unique here.
        process.name = processNode.attribute("name").as_string("unnamed_process");
        // Process executions and initialization stay strings, empty when absent; the log shows an
        // empty executions as "1" and an empty initialization as "none".
        process.executions = processNode.attribute("executions").as_string();
        process.initialization = processNode.attribute("initialization").as_string();

        for (const pugi::xml_node kernelNode : processNode.children()) {
            // A child is a kernel only when isKernelPlatform accepts its element name, which
            // becomes the kernel's platform. Other children are ignored, so a process may end with
            // no kernels.
            if (kernelNode.type() != pugi::node_element || !isKernelPlatform(kernelNode.name())) {
                continue;
            }
            KernelDef kernel;
            kernel.platform = kernelNode.name();
            kernel.file = kernelNode.attribute("file").as_string();
            // Unlike the process-level value, kernel executions is an integer, 1 when absent.
            kernel.executions = kernelNode.attribute("executions").as_int(1);
            log->logMessage(LogLevel::Debug, "    Kernel: %s (platform=%s, executions=%d)",
                            kernel.file.c_str(), kernel.platform.c_str(), kernel.executions);
            process.kernels.push_back(kernel);
        }

        log->logMessage(LogLevel::Info, "  Process '%s': %zu kernels, executions=%s, init=%s",
                        process.name.c_str(), process.kernels.size(),
                        process.executions.empty() ? "1" : process.executions.c_str(),
                        process.initialization.empty() ? "none" : process.initialization.c_str());
        _pipelines.push_back(std::move(process));
    }
}

void XMLEffectDefinition::parseIdentityConditions(const pugi::xml_node& conditions) {
    for (const pugi::xml_node conditionNode : conditions.children("condition")) {
        const pugi::xml_node parameterNode = conditionNode.child("parameter");
        if (!parameterNode) {
            throw DefinitionError("Condition must have a parameter element", conditionNode);
        }
        IdentityConditionDef condition;
        condition.parameter = parameterNode.attribute("name").as_string();
        if (condition.parameter.empty()) {
            throw DefinitionError("Parameter in condition must have a name attribute",
                                  parameterNode);
        }
        // The operator is stored as given; no set of operators is checked here.
        condition.op = parameterNode.attribute("operator").as_string();
        if (condition.op.empty()) {
            throw DefinitionError("Parameter in condition must have an operator attribute",
                                  parameterNode);
        }
        // A missing value compares as 0.
        condition.value = attributeDouble(parameterNode.attribute("value"), 0.0);
        // Checked after the attribute checks, so a missing name or operator is reported before an
        // undeclared parameter. It needs parseParameters to have run first.
        requireDeclaredParameter(condition.parameter, parameterNode);
        _identityConditions.push_back(condition);
    }
}
