# The parameter header the build writes for kernels, compiled as an effect's
# kernel would be: a kernel reading the definition's parameters by name
# compiles; after the definition drops a parameter, or changes its type, the
# same kernel fails to compile and the compiler's message names the
# parameter.
#   OFXDEF      the tool
#   CXX         the C++ compiler
#   SOURCE_DIR  the project's src/ folder
#   WORK_DIR    a scratch folder
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(kernel [[
#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

struct readsKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        const float gain = c.param<param::gain>();
        const gpu::Float2 shift = c.param<param::shift>();
        return gpu::Float4{gain, shift.x, shift.y, 1.0f};
    }
};

gpu::Float4 readOnce(const gpu::PixelContext& c) {
    return readsKernel::pixel(c);
}
]])
file(WRITE "${WORK_DIR}/kernel.cpp" "${kernel}")

# Writes the definition with `parameters`, generates its header and compiles
# the kernel against it; sets `compiled` and `output`.
function(compile_against parameters)
    file(WRITE "${WORK_DIR}/effect.xml" "<effect name=\"T\" category=\"C\">
  <parameters>${parameters}</parameters>
  <pipeline/>
</effect>")
    execute_process(
        COMMAND "${OFXDEF}" check "${WORK_DIR}/effect.xml" --output "${WORK_DIR}/summary.json"
                --parameters-header "${WORK_DIR}/effect_parameters.h"
        RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "ofxdef failed: ${err}")
    endif()
    execute_process(
        COMMAND "${CXX}" -std=c++17 -fsyntax-only -I "${WORK_DIR}" -I "${SOURCE_DIR}"
                "${WORK_DIR}/kernel.cpp"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(rc EQUAL 0)
        set(compiled TRUE PARENT_SCOPE)
    else()
        set(compiled FALSE PARENT_SCOPE)
    endif()
    set(output "${out}${err}" PARENT_SCOPE)
endfunction()

compile_against([[
    <parameter name="count" type="int"/>
    <parameter name="gain" type="float"/>
    <parameter name="shift" type="vec2"/>]])
if(NOT compiled)
    message(FATAL_ERROR "the kernel does not compile against its definition:\n${output}")
endif()

compile_against([[
    <parameter name="shift" type="vec2"/>]])
if(compiled OR NOT output MATCHES "gain")
    message(FATAL_ERROR "reading the removed parameter 'gain' compiled, or its name is not "
                        "in the message:\n${output}")
endif()

compile_against([[
    <parameter name="gain" type="vec2"/>
    <parameter name="shift" type="vec2"/>]])
if(compiled OR NOT output MATCHES "gain")
    message(FATAL_ERROR "reading the vec2 'gain' as a float compiled, or its name is not in "
                        "the message:\n${output}")
endif()
