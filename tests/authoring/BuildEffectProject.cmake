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
include("${CMAKE_CURRENT_LIST_DIR}/EffectProject.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(effect "${WORK_DIR}/src/effects/tinted_box")
file(MAKE_DIRECTORY "${effect}")
file(COPY "${EFFECT_DIR}/tinted_box.xml" "${EFFECT_DIR}/tinted_box.cuh" DESTINATION "${effect}")
file(WRITE "${effect}/CMakeLists.txt" [[
ofxfw_add_effect_definition(tinted_box tinted_box.xml)
ofxfw_add_ofx_bundle(tinted_box NO_INSTALL)
]])
build_effect_project()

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
