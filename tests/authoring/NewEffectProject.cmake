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
include("${CMAKE_CURRENT_LIST_DIR}/EffectProject.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run(bash "${NEW_EFFECT}" "${NAME}" --dir "${WORK_DIR}/src/effects")
# An existing effect is never written over, and a name that cannot be a
# kernel's stem is refused before anything is written.
set(kernel "${WORK_DIR}/src/effects/${NAME}/${NAME}.cuh")
file(APPEND "${kernel}" "// edited\n")
file(READ "${kernel}" edited)
foreach(name "${NAME}" "Bad-Name" "9lives")
    execute_process(COMMAND bash "${NEW_EFFECT}" "${name}" --dir "${WORK_DIR}/src/effects"
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
        message(FATAL_ERROR "new-effect.sh accepted '${name}'")
    endif()
endforeach()
file(READ "${kernel}" after)
file(GLOB written RELATIVE "${WORK_DIR}/src/effects" "${WORK_DIR}/src/effects/*")
if(NOT after STREQUAL edited OR NOT written STREQUAL "${NAME}")
    message(FATAL_ERROR "new-effect.sh wrote over or beside the effect: ${written}")
endif()

build_effect_project()

run("${OFXHOST}" render "${WORK_DIR}/build/bundles/${NAME}.ofx.bundle" --size 64x36
    --pattern gradient --output "${WORK_DIR}/frame.png")
if(NOT out MATCHES "\"status\":\"kOfxStatOK\"")
    message(FATAL_ERROR "the new effect did not render:\n${out}\n${err}")
endif()
