#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "definition/KernelArrays.h"
#include "gpu/GpuTypes.h"

// The records every kernel receives by value. A kernel finds a value only by
// its place in a record, so field order, widths and capacities are binding;
// host and device code both compile this one definition, and the layout is
// checked below. Records own nothing: handles and text pointers are borrowed
// for the pass that uses them.

// Frame, render and pass context. Reserved fields carry fixed values no
// kernel reads.
struct SystemParameters {
    std::int32_t width;
    std::int32_t height;
    float time;
    float frameRate;
    std::int32_t timeTick;  // render time x 24, truncated toward zero
    float reservedFloat0;
    float pixelAspectRatio;
    float imageAspect;
    float renderScaleX;
    float renderScaleY;
    bool reservedFlag0;
    bool interactive;
    std::int32_t renderWindowX1;
    std::int32_t renderWindowY1;
    std::int32_t renderWindowX2;  // exclusive
    std::int32_t renderWindowY2;  // exclusive
    bool sequential;
    std::int32_t currentExecution;
    std::int32_t totalExecutions;
    std::int32_t currentKernel;
    std::int32_t totalKernels;
    std::int32_t currentPass;
    std::int32_t totalPasses;
    std::int32_t currentPipelineExecution;
    std::int32_t totalPipelineExecutions;
    std::int32_t currentPipeline;
    std::int32_t totalPipelines;
    std::int32_t currentProcessExecution;
    std::int32_t totalProcessExecutions;
    std::int32_t reservedInt0;
    std::int32_t reservedInt1;
    std::int32_t reservedInt2;
    bool reservedFlag1;
    float reservedFloat1;
    float blend;  // 1 or more: the effect result alone
    bool reservedFlag2;
    std::int32_t reservedInt3;
    std::int32_t reservedIndex0;
    std::int32_t reservedIndex1;
    std::int32_t reservedWords[19];
};

// The timeTick of a render time: time x 24, truncated toward zero;
// saturated for times beyond the range of the field, 0 for NaN.
inline std::int32_t timeTickOf(double time) {
    const double ticks = std::trunc(time * 24.0);
    if (std::isnan(ticks)) {
        return 0;
    }
    if (ticks <= std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (ticks >= std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(ticks);
}

// Effect identification; host-side text the device never dereferences.
struct PipelineParameters {
    const char* effectName;
    const char* version;
};

struct SourceEntry {
    gpu::TextureObject texture;  // 0: none
    bool isConnected;
    const char* name;
    std::int32_t borderMode;
    std::int32_t noInputMode;
    bool reservedFlag;
    std::int32_t reservedIndex;
    std::int32_t reservedValue0;
    std::int32_t reservedValue1;
};

constexpr int MAX_SOURCES = 32;

// The input images as textures: the definition's inputs in order, then
// "effectOutput" when present, then "pipelineOutput_0", "pipelineOutput_1"...
struct SourceConnections {
    SourceEntry sources[MAX_SOURCES];
    std::int32_t count;

    // Appends an entry; does nothing when all 32 are in use.
    void addExternalInput(gpu::TextureObject texture, bool isConnected, const char* name,
                          std::int32_t borderMode, std::int32_t noInputMode, std::int32_t value0,
                          std::int32_t value1) {
        if (count >= MAX_SOURCES) {
            return;
        }
        SourceEntry& entry = sources[count];
        entry.texture = texture;
        entry.isConnected = isConnected;
        entry.name = name;
        entry.borderMode = borderMode;
        entry.noInputMode = noInputMode;
        entry.reservedFlag = false;
        entry.reservedIndex = -1;
        entry.reservedValue0 = value0;
        entry.reservedValue1 = value1;
        ++count;
    }
};

constexpr int MAX_FLOAT_VALUES = kernel_arrays::FLOAT_CAPACITY;
constexpr int MAX_INT_VALUES = kernel_arrays::INT_CAPACITY;
constexpr int MAX_BOOL_VALUES = kernel_arrays::BOOL_CAPACITY;
constexpr int MAX_VECTOR_VALUES = kernel_arrays::VECTOR_CAPACITY;

// The effect's parameter values at render time. A parameter's slot is its
// rank, in definition order, among the parameters of its array that got a
// value; slots beyond the counts are zero.
struct AnimatedParameters {
    float floatValues[MAX_FLOAT_VALUES];
    std::int32_t intValues[MAX_INT_VALUES];
    bool boolValues[MAX_BOOL_VALUES];
    float vec2Values[MAX_VECTOR_VALUES][2];
    float vec3Values[MAX_VECTOR_VALUES][3];
    float colorValues[MAX_VECTOR_VALUES][3];
    float colorRgbaValues[MAX_VECTOR_VALUES][4];
    std::int32_t floatCount;
    std::int32_t intCount;
    std::int32_t boolCount;
    std::int32_t vec2Count;
    std::int32_t vec3Count;
    std::int32_t colorCount;
    std::int32_t colorRgbaCount;
};

constexpr int MAX_BUNDLED_RESOURCES = 16;

struct BundledResourceEntry {
    gpu::TextureObject texture;
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::int32_t channels;
    std::int32_t samplerMode;  // 0 linear, 1 nearest
    std::int32_t wrapMode;     // 0 clamp, 1 repeat, 2 mirror
};

struct BundledResources {
    BundledResourceEntry resources[MAX_BUNDLED_RESOURCES];
    std::int32_t count;
};

// The layout kernels rely on (x86-64 host and CUDA device alike).
static_assert(sizeof(bool) == 1 && sizeof(void*) == 8,
              "records assume 1-byte bools, 8-byte pointers");
static_assert(offsetof(SystemParameters, timeTick) == 16);
static_assert(offsetof(SystemParameters, reservedFlag0) == 40);
static_assert(offsetof(SystemParameters, interactive) == 41);
static_assert(offsetof(SystemParameters, renderWindowX1) == 44);
static_assert(offsetof(SystemParameters, sequential) == 60);
static_assert(offsetof(SystemParameters, currentExecution) == 64);
static_assert(offsetof(SystemParameters, totalProcessExecutions) == 108);
static_assert(offsetof(SystemParameters, reservedFlag1) == 124);
static_assert(offsetof(SystemParameters, reservedFloat1) == 128);
static_assert(offsetof(SystemParameters, blend) == 132);
static_assert(offsetof(SystemParameters, reservedFlag2) == 136);
static_assert(offsetof(SystemParameters, reservedInt3) == 140);
static_assert(offsetof(SystemParameters, reservedWords) == 152);
static_assert(sizeof(SystemParameters) == 228 && alignof(SystemParameters) == 4);
static_assert(sizeof(PipelineParameters) == 16);
static_assert(offsetof(SourceEntry, isConnected) == 8);
static_assert(offsetof(SourceEntry, name) == 16);
static_assert(offsetof(SourceEntry, borderMode) == 24);
static_assert(offsetof(SourceEntry, noInputMode) == 28);
static_assert(offsetof(SourceEntry, reservedFlag) == 32);
static_assert(offsetof(SourceEntry, reservedIndex) == 36);
static_assert(offsetof(SourceEntry, reservedValue1) == 44);
static_assert(sizeof(SourceEntry) == 48);
static_assert(offsetof(SourceConnections, count) == 1536);
static_assert(sizeof(SourceConnections) == 1544);
static_assert(offsetof(AnimatedParameters, intValues) == 256);
static_assert(offsetof(AnimatedParameters, boolValues) == 384);
static_assert(offsetof(AnimatedParameters, vec2Values) == 416);
static_assert(offsetof(AnimatedParameters, vec3Values) == 544);
static_assert(offsetof(AnimatedParameters, colorValues) == 736);
static_assert(offsetof(AnimatedParameters, colorRgbaValues) == 928);
static_assert(offsetof(AnimatedParameters, floatCount) == 1184);
static_assert(offsetof(AnimatedParameters, colorRgbaCount) == 1208);
static_assert(sizeof(AnimatedParameters) == 1212);
static_assert(offsetof(BundledResourceEntry, width) == 16);
static_assert(offsetof(BundledResourceEntry, wrapMode) == 32);
static_assert(sizeof(BundledResourceEntry) == 40);
static_assert(offsetof(BundledResources, count) == 640);
static_assert(sizeof(BundledResources) == 648);

// An effect kernel's seven arguments, laid out as a launch passes them, stay
// under the 4096 bytes of kernel parameters every target GPU accepts.
struct EffectKernelArguments {
    SystemParameters system;
    PipelineParameters pipeline;
    gpu::TextureObject workingImage;
    SourceConnections sources;
    gpu::SurfaceObject output;
    AnimatedParameters animated;
    BundledResources resources;
};
static_assert(sizeof(EffectKernelArguments) <= 4096);
