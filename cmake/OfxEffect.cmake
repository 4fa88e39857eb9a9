# ofxfw_add_effect_definition(<name> <xml> [ALLOW_WARNINGS]
#                             [ALLOW_MISSING_KERNELS]
#                             [KERNELS <stem>...] [RESOURCES <file.exr>...])
# The effect's own parts as the object library <name>_definition: its
# definition text (EMBEDDED_XML), the EXR files of the resources/ folder
# beside the definition and those given as RESOURCES (files made at build
# time, say) as the embedded-resource table, and its kernels. <xml> may be
# relative to the calling folder.
#
# Kernels live beside the definition. Each CUDA kernel file S.cu the
# definition names is either S.cuh, a kernel struct SKernel whose launcher
# call_S_kernel_Pass the build writes, or S_bridge.cu, a launcher written by
# hand. The build reads the stems from the definition, so adding or renaming
# a kernel needs no change here. KERNELS <stem>... instead lists hand-written
# launchers (S_bridge.cu) explicitly, for kernels shared between definitions.
#
# The build also writes the header "effect_parameters.h" the kernels include:
# every parameter as a type of namespace `param`, with its array and slot
# (gpu/EffectParameters.h). It is written again whenever the definition
# changes.
#
# The definition is checked with the project's own parser at build time: a
# broken definition fails the build with the parser's message, and so does
# any warning of `ofxdef check`, unless ALLOW_WARNINGS is given (definitions
# that test what the plug-in does with faulty input). A process without a
# CUDA kernel (the kernels both back-ends run) is an error: every frame would
# come out transparent black. ALLOW_MISSING_KERNELS lets it pass, for
# definitions built only to be described or to test exactly that.
function(ofxfw_add_effect_definition name xml)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "ALLOW_WARNINGS;ALLOW_MISSING_KERNELS" ""
                          "KERNELS;RESOURCES")
    cmake_path(ABSOLUTE_PATH xml BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    cmake_path(GET xml PARENT_PATH effect_dir)
    set(check_options)
    if(NOT ARG_ALLOW_WARNINGS)
        list(APPEND check_options --strict)
    endif()
    if(ARG_ALLOW_MISSING_KERNELS)
        list(APPEND check_options --allow-missing-kernels)
    endif()

    set(generated_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_generated")
    set(summary "${CMAKE_CURRENT_BINARY_DIR}/${name}.summary.json")
    set(parameters_header "${generated_dir}/effect_parameters.h")
    set(outputs "${summary}" "${parameters_header}")
    # The kernel registry, generated from the definition.
    set(registry "${generated_dir}/${name}_kernel_registry.cpp")
    list(APPEND outputs "${registry}")
    list(APPEND check_options --registry-source "${registry}")
    set(launchers)
    if(ARG_KERNELS)
        list(JOIN ARG_KERNELS "," launcher_list)
        list(APPEND check_options "--launchers=${launcher_list}")
        set(bridges)
        foreach(stem IN LISTS ARG_KERNELS)
            list(APPEND bridges "${effect_dir}/${stem}_bridge.cu")
        endforeach()
        set(kernel_files)
    else()
        # The launchers of the kernel headers, when the folder has any.
        list(APPEND check_options --kernel-dir "${effect_dir}")
        # A kernel file added, renamed or removed makes the build look again.
        file(GLOB bridges CONFIGURE_DEPENDS "${effect_dir}/*_bridge.cu")
        file(GLOB kernel_files CONFIGURE_DEPENDS "${effect_dir}/*.cuh")
        if(kernel_files)
            set(launchers "${generated_dir}/${name}_launchers.cu")
            list(APPEND outputs "${launchers}")
            list(APPEND check_options --launcher-source "${launchers}")
        endif()
    endif()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${generated_dir}"
        COMMAND ofxdef check "${xml}" --output "${summary}"
                --parameters-header "${parameters_header}" ${check_options}
        DEPENDS ofxdef "${xml}" ${kernel_files} ${bridges}
        COMMENT "Checking effect definition ${xml}"
        VERBATIM)
    add_custom_target(${name}_definition_check DEPENDS ${outputs})

    set(embedded "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded_xml.cpp")
    ofxfw_embed_text("${xml}" "${embedded}" EMBEDDED_XML)

    file(GLOB resource_files CONFIGURE_DEPENDS "${effect_dir}/resources/*.exr")
    list(SORT resource_files)
    list(APPEND resource_files ${ARG_RESOURCES})
    set(resources "${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp")
    add_custom_command(
        OUTPUT "${resources}"
        COMMAND embed_resources "${resources}" ${resource_files}
        DEPENDS embed_resources ${resource_files}
        COMMENT "Embedding the resources of ${name}"
        VERBATIM)

    add_library(${name}_definition OBJECT "${embedded}" "${resources}" "${parameters_header}"
                "${registry}")
    if(launchers OR bridges)
        ofxfw_kernel_sources(${name}_definition ${launchers} ${bridges})
    endif()
    target_include_directories(${name}_definition PRIVATE "${generated_dir}" "${effect_dir}")
    target_link_libraries(${name}_definition PUBLIC ofxfw_gpu)
    add_dependencies(${name}_definition ${name}_definition_check)
endfunction()

# ofxfw_add_effects(<folder>)
# Every effect folder under <folder> (one holding a CMakeLists.txt) joins the
# build, so that a new effect needs no change to the top-level file.
function(ofxfw_add_effects folder)
    file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true "${folder}/*/CMakeLists.txt")
    list(SORT children)
    foreach(list_file IN LISTS children)
        cmake_path(GET list_file PARENT_PATH effect_folder)
        add_subdirectory("${effect_folder}")
    endforeach()
endfunction()
