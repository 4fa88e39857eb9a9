# Runs scripts/new-effect.sh as an author would, into the effects folder of a
# project of its own in a scratch folder, then configures and builds that
# project against this build's framework (the definition must check clean)
# and renders a frame with the headless host. The bundle stays for the
# tests that render it through the host library (new_effect_e2e).
#   NEW_EFFECT     scripts/new-effect.sh
#   NAME           the effect's name
#   FRAMEWORK_DIR  <build>/ofxfw of this build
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
run(bash "${NEW_EFFECT}" "${NAME}" --dir "${WORK_DIR}/src/effects")
file(WRITE "${WORK_DIR}/src/CMakeLists.txt" [[
cmake_minimum_required(VERSION 3.25)
project(new_effects LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(ofxfw CONFIG REQUIRED)
ofxfw_add_effects("${CMAKE_CURRENT_SOURCE_DIR}/effects")
]])

run("${CMAKE_COMMAND}" -S "${WORK_DIR}/src" -B "${WORK_DIR}/build" -G "${GENERATOR}"
    "-DCMAKE_C_COMPILER=${C}" "-DCMAKE_CXX_COMPILER=${CXX}" "-Dofxfw_DIR=${FRAMEWORK_DIR}"
    -DCMAKE_BUILD_TYPE=Release)
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
if(err MATCHES "warning:" OR out MATCHES "warning:")
    message(FATAL_ERROR "the new effect does not build clean:\n${out}\n${err}")
endif()

run("${OFXHOST}" render "${WORK_DIR}/build/bundles/${NAME}.ofx.bundle" --size 64x36
    --pattern gradient --output "${WORK_DIR}/frame.png")
if(NOT out MATCHES "\"status\":\"kOfxStatOK\"")
    message(FATAL_ERROR "the new effect did not render:\n${out}\n${err}")
endif()
