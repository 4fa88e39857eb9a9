# Builds an effect folder the way its author would, in a project of its own:
# copies EFFECT_DIR's definition and kernel header (nothing else) into a
# fresh folder, writes the two lines of CMake the README gives and a
# top-level project that finds the framework, configures, builds, and
# renders a frame with the headless host.
#   FRAMEWORK_DIR  <build>/ofxfw of this build
#   EFFECT_DIR     the effect folder to copy
#   WORK_DIR       a scratch folder
#   GENERATOR, C, CXX  as this build's
#   OFXHOST        the headless host
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "${command} failed (${rc}):\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(effect "${WORK_DIR}/src/effects/tinted_box")
file(MAKE_DIRECTORY "${effect}")
file(COPY "${EFFECT_DIR}/tinted_box.xml" "${EFFECT_DIR}/tinted_box.cuh" DESTINATION "${effect}")
file(WRITE "${effect}/CMakeLists.txt" [[
ofxfw_add_effect_definition(tinted_box tinted_box.xml)
ofxfw_add_ofx_bundle(tinted_box NO_INSTALL)
]])
file(WRITE "${WORK_DIR}/src/CMakeLists.txt" [[
cmake_minimum_required(VERSION 3.25)
project(studio_effects LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(ofxfw CONFIG REQUIRED)
ofxfw_add_effects("${CMAKE_CURRENT_SOURCE_DIR}/effects")
]])

run("${CMAKE_COMMAND}" -S "${WORK_DIR}/src" -B "${WORK_DIR}/build" -G "${GENERATOR}"
    "-DCMAKE_C_COMPILER=${C}" "-DCMAKE_CXX_COMPILER=${CXX}" "-Dofxfw_DIR=${FRAMEWORK_DIR}"
    -DCMAKE_BUILD_TYPE=Release)
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
if(err MATCHES "warning:")
    message(FATAL_ERROR "the effect does not check clean:\n${err}")
endif()

set(bundle "${WORK_DIR}/build/bundles/tinted_box.ofx.bundle")
run("${OFXHOST}" render "${bundle}" --size 32x16 --pattern gradient --set amount=1
    --output "${WORK_DIR}/frame.exr")
if(NOT out MATCHES "\"status\":\"kOfxStatOK\"")
    message(FATAL_ERROR "the effect did not render:\n${out}\n${err}")
endif()
run("${OFXHOST}" describe "${bundle}" --context filter)
if(NOT out MATCHES "\"identifier\": *\"org\\.ofxfw\\.tinted_box\"")
    message(FATAL_ERROR "unexpected identifier:\n${out}")
endif()
