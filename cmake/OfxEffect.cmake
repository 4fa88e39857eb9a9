# ofxfw_add_effect_definition(<name> <xml> [ALLOW_WARNINGS])
# Checks the effect definition with the project's own parser at build time
# and embeds its text as EMBEDDED_XML in the static library <name>_definition.
# A broken definition fails the build with the parser's message; so does any
# warning of `ofxdef check`, unless ALLOW_WARNINGS is given (definitions that
# test what the plug-in does with faulty input).
function(ofxfw_add_effect_definition name xml)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "ALLOW_WARNINGS" "" "")
    set(strict --strict)
    if(ARG_ALLOW_WARNINGS)
        set(strict)
    endif()
    set(summary "${CMAKE_CURRENT_BINARY_DIR}/${name}.summary.json")
    add_custom_command(
        OUTPUT "${summary}"
        COMMAND ofxdef check "${xml}" --output "${summary}" ${strict}
        DEPENDS ofxdef "${xml}"
        COMMENT "Checking effect definition ${xml}"
        VERBATIM)
    add_custom_target(${name}_definition_check DEPENDS "${summary}")

    set(embedded "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded_xml.cpp")
    ofxfw_embed_text("${xml}" "${embedded}" EMBEDDED_XML)
    add_library(${name}_definition STATIC "${embedded}")
    add_dependencies(${name}_definition ${name}_definition_check)
endfunction()
