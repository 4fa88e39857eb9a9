/*
 * Builds the four records each pass hands its kernel from the state the setters stored. System
 * parameters carry frame geometry, time, render scale and the pipeline counters. Pipeline
 * parameters carry the effect name. Source connections hold one entry per declared input, then the
 * effect and pipeline outputs. Animated parameters place every definition parameter in typed slot
 * arrays. Some records point into member strings (_effectNameText, _sourceNames), so each stays
 * valid only until its builder runs again.
 */
#include <exception>
#include <string>

#include "definition/KernelParameterLayout.h"
#include "definition/ParameterTypes.h"
#include "gpu/DefaultTextureProvider.h"
#include "gpu/GenericProcessor.h"
#include "util/Logger.h"

// The records a pass hands its kernel, built from what the setters gave.

namespace {

Logger& log() {
    return *Logger::getInstance();
}

}  // namespace

// Starts from a zeroed record, so time and timeTick stay 0 without render arguments. The pass and
// kernel fields get a single-pass default here, which runKernels overwrites per execution.
SystemParameters GenericProcessor::createSystemParameters(int width, int height) {
    SystemParameters params{};
    params.width = width;
    params.height = height;
    if (_hasRenderArgs) {
        params.time = static_cast<float>(_renderArgs.time);
        params.timeTick = timeTickOf(_renderArgs.time);
    }
    params.frameRate = static_cast<float>(_effect.getFrameRate());
    params.reservedFloat0 = 100.0f;
    params.pixelAspectRatio =
        _dstImg != nullptr ? static_cast<float>(_dstImg->getPixelAspectRatio()) : 1.0f;
    // Example: pixel aspect 1.0 at 1920x1080 gives 1.0 * 1920 / 1080 ≈ 1.78. Without a destination
    // image the pixel aspect is 1.
    params.imageAspect =
        params.pixelAspectRatio * static_cast<float>(width) / static_cast<float>(height);
    if (_hasRenderArgs) {
        params.renderScaleX = static_cast<float>(_renderArgs.renderScale.x);
        params.renderScaleY = static_cast<float>(_renderArgs.renderScale.y);
        params.interactive = _renderArgs.interactiveRenderStatus;
        params.sequential = _renderArgs.sequentialRenderStatus;
        log().logMessage(LogLevel::Info,
                         "RenderScale: %.3f x %.3f, Interactive: %d, Sequential: %d",
                         _renderArgs.renderScale.x, _renderArgs.renderScale.y,
                         params.interactive ? 1 : 0, params.sequential ? 1 : 0);
    } else {
        params.renderScaleX = 1.0f;
        params.renderScaleY = 1.0f;
    }
    params.reservedFlag0 = false;
    // The render window is passed in absolute coordinates, not relative to the image bounds as
    // writtenRegion makes it.
    params.renderWindowX1 = _renderWindow.x1;
    params.renderWindowY1 = _renderWindow.y1;
    params.renderWindowX2 = _renderWindow.x2;
    params.renderWindowY2 = _renderWindow.y2;
    params.currentKernel = 0;
    params.totalKernels = 1;
    params.currentPass = 0;
    params.totalPasses = 1;
    params.currentPipelineExecution = _currentPipelineExecution;
    params.totalPipelineExecutions = _totalPipelineExecutions;
    params.currentPipeline = _currentPipeline;
    params.totalPipelines = _totalPipelines;
    params.currentProcessExecution = _currentProcessExecution;
    params.totalProcessExecutions = _totalProcessExecutions;
    params.reservedInt0 = 32;
    params.reservedInt1 = 32;
    params.reservedInt2 = 3;
    params.reservedFlag1 = false;
    params.reservedFloat1 = 1.0f;
    // The plug-in's own effect always has the global blend; a failing fetch
    // fails the render.
    params.blend = 1.0f;
    // The cast doubles as the test for the plug-in's own effect. Blend is read at the record's
    // time, which is 0 without render arguments; any other effect keeps blend 1.
    if (dynamic_cast<DefaultTextureProvider*>(&_effect) != nullptr) {
        params.blend = static_cast<float>(
            _effect.fetchDoubleParam("Blend")->getValueAtTime(static_cast<double>(params.time)));
    }
    params.reservedFlag2 = false;
    params.reservedInt3 = 0;
    params.reservedIndex0 = -1;
    params.reservedIndex1 = -1;
    return params;
}

// Reassigns _effectNameText and points effectName at it, so the returned name is valid only until
// the next call or the processor's destruction.
PipelineParameters GenericProcessor::createPipelineParameters() {
    _effectNameText = _definition.getName();
    PipelineParameters params{};
    params.effectName = _effectNameText.c_str();
    params.version = "1.0";
    log().logMessage(LogLevel::Debug, "Created PipelineParameters with effect name: '%s'",
                     _effectNameText.c_str());
    return params;
}

// If the effect is not the plug-in's type, an empty record is returned. Otherwise each declared
// input is added once, in definition order. It gets its texture if one was set; otherwise it gets
// a default texture for its no-input mode, or 0, and is always flagged disconnected.
SourceConnections GenericProcessor::createSourceConnections() {
    SourceConnections sources{};
    auto* effect = dynamic_cast<DefaultTextureProvider*>(&_effect);
    if (effect == nullptr) {
        log().logMessage(LogLevel::Error, "Failed to cast to GenericEffect");
        return sources;
    }
    for (const XMLEffectDefinition::InputDef& input : _definition.getInputs()) {
        const int borderMode = XMLEffectDefinition::borderModeToInt(input.borderMode);
        const int noInputMode = XMLEffectDefinition::noInputModeToInt(input.noInputMode);
        const auto texture = _textures.find(input.name);
        if (texture != _textures.end()) {
            const auto connected = _connectionStatus.find(input.name);
            const bool isConnected =
                connected == _connectionStatus.end() ? true : connected->second;
            sources.addExternalInput(texture->second, isConnected, input.name.c_str(), borderMode,
                                     noInputMode, 0, 0);
            continue;
        }
        gpu::TextureObject fallback = 0;
        // A mode converting to 0 skips the default lookup and is logged as a missing required
        // input.
        if (noInputMode != 0) {
            fallback = effect->getDefaultTexture(noInputMode);
            if (fallback != 0) {
                log().logMessage(LogLevel::Debug,
                                 "Using default texture for '%s' (mode=%d, isConnected=false)",
                                 input.name.c_str(), noInputMode);
            } else {
                log().logMessage(LogLevel::Error, "Failed to get default texture for '%s'",
                                 input.name.c_str());
            }
        } else {
            log().logMessage(LogLevel::Error, "Required input '%s' not connected",
                             input.name.c_str());
        }
        sources.addExternalInput(fallback, false, input.name.c_str(), borderMode, noInputMode, 0,
                                 0);
    }

    const auto effectOutput = _textures.find("effectOutput");
    if (effectOutput != _textures.end()) {
        sources.addExternalInput(effectOutput->second, true, "effectOutput", 0, 0, 0, 0);
        log().logMessage(LogLevel::Debug,
                         "Phase 3a.5: Added effectOutput to SourceConnections at index %d",
                         sources.count - 1);
    }
    // Clearing drops the names the previous record pointed to, so that record's pipeline-output
    // names are no longer valid.
    _sourceNames.clear();
    // Outputs are looked up as pipelineOutput_0, _1 and so on, and the scan stops at the first
    // missing index. Example: keys _0, _1 and _3 add only two sources.
    for (int index = 0;; ++index) {
        const auto pipelineOutput = _textures.find("pipelineOutput_" + std::to_string(index));
        if (pipelineOutput == _textures.end()) {
            break;
        }
        const std::string& name = _sourceNames.emplace_back(pipelineOutput->first);
        sources.addExternalInput(pipelineOutput->second, true, name.c_str(), 0, 0, 0, 0);
        log().logMessage(LogLevel::Debug, "Phase 3a.5: Added %s to SourceConnections at index %d",
                         name.c_str(), sources.count - 1);
    }
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.5: SourceConnections complete - %d total sources (base inputs + "
                     "pipeline outputs)",
                     sources.count);
    return sources;
}

namespace {

// Runs `read`, the fetch and read of one vector or colour parameter; a
// failure is logged under the type's name and gives false.
template <class Read>
bool readHostVector(const char* typeName, const std::string& name, Read&& read) {
    // Catches only std::exception; anything else propagates to the caller.
    try {
        read();
        return true;
    } catch (const std::exception& error) {
        log().logMessage(LogLevel::Error, "Failed to fetch %s param %s: %s", typeName, name.c_str(),
                         error.what());
        return false;
    }
}

}  // namespace

// Walks the parameters in definition order. A negative slot skips a parameter without calling
// take, so it uses no slot. Scalars come from the setter map. Vectors and colours are fetched from
// the host at the render time, or at 0 without render arguments, ignoring the map.
AnimatedParameters GenericProcessor::createAnimatedParameters() {
    AnimatedParameters params{};
    const double time = _hasRenderArgs ? _renderArgs.time : 0.0;
    // The same counter places the parameters in the build's generated
    // parameter header, so kernels read the slots filled here. A parameter
    // without a value keeps its slot, zeroed: moving the later ones down
    // would hand kernels the wrong parameters.
    KernelSlotCounter slots;
    for (const XMLEffectDefinition::ParameterDef& def : _definition.getParameters()) {
        const ParameterTypeInfo& type = parameterTypeInfo(def.type);
        const KernelSlot array = type.kernelSlot;
        const int slot = slots.next(array);
        if (slot < 0) {
            continue;
        }
        const auto value = _parameters.find(def.name);
        const bool hasValue = value != _parameters.end();
        // Vector and colour components read from the host, when `array`
        // holds them.
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        float* row = nullptr;
        bool placed = false;
        switch (array) {
            case KernelSlot::Float:
                if (hasValue) {
                    params.floatValues[slot] = static_cast<float>(value->second.asDouble());
                    placed = true;
                }
                break;
            case KernelSlot::Int:
                if (hasValue) {
                    params.intValues[slot] = value->second.asInt();
                    placed = true;
                }
                break;
            case KernelSlot::Bool:
                if (hasValue) {
                    params.boolValues[slot] = value->second.asBool();
                    placed = true;
                }
                break;
            case KernelSlot::Vec2:
                row = params.vec2Values[slot];
                placed = readHostVector(type.fetchName, def.name, [&] {
                    _effect.fetchDouble2DParam(def.name)->getValueAtTime(time, v[0], v[1]);
                });
                break;
            case KernelSlot::Vec3:
                row = params.vec3Values[slot];
                placed = readHostVector(type.fetchName, def.name, [&] {
                    _effect.fetchDouble3DParam(def.name)->getValueAtTime(time, v[0], v[1], v[2]);
                });
                break;
            case KernelSlot::Color:
                row = params.colorValues[slot];
                placed = readHostVector(type.fetchName, def.name, [&] {
                    _effect.fetchRGBParam(def.name)->getValueAtTime(time, v[0], v[1], v[2]);
                });
                break;
            case KernelSlot::ColorRgba:
                row = params.colorRgbaValues[slot];
                placed = readHostVector(type.fetchName, def.name, [&] {
                    _effect.fetchRGBAParam(def.name)->getValueAtTime(time, v[0], v[1], v[2], v[3]);
                });
                break;
            case KernelSlot::None:
                break;
        }
        // Components are copied only after a successful fetch, up to the type's component count; a
        // failed fetch leaves the row zeroed.
        for (std::size_t i = 0; placed && row != nullptr && i < type.componentCount(); ++i) {
            row[i] = static_cast<float>(v[i]);
        }
        slots.take(array);
    }
    // The counts come from the counter after every take, so slots left zeroed are counted too.
    params.floatCount = slots.count(KernelSlot::Float);
    params.intCount = slots.count(KernelSlot::Int);
    params.boolCount = slots.count(KernelSlot::Bool);
    params.vec2Count = slots.count(KernelSlot::Vec2);
    params.vec3Count = slots.count(KernelSlot::Vec3);
    params.colorCount = slots.count(KernelSlot::Color);
    params.colorRgbaCount = slots.count(KernelSlot::ColorRgba);
    return params;
}
