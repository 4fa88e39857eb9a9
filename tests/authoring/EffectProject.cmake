# What the authoring tests share: running a command, and configuring and
# building a project of its own from WORK_DIR/src/effects against this
# build's framework (FRAMEWORK_DIR, GENERATOR, C, CXX), which must build
# without a warning.

# Runs a command; stops the test with its output when it fails. Leaves its
# output in `out` and `err`.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "${command} failed (${rc}):\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

# Writes the project's top-level file, as the README gives it, configures it
# into WORK_DIR/build and builds it.
function(build_effect_project)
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
    if(err MATCHES "warning:" OR out MATCHES "warning:")
        message(FATAL_ERROR "the effect does not build clean:\n${out}\n${err}")
    endif()
endfunction()
