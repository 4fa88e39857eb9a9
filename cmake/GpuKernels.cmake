# ofxfw_kernel_sources(<target> <files.cu>...)
# Adds kernels written once for both back-ends to <target>: compiled by nvcc
# (GPU code and the host side) when the CUDA back-end is built, otherwise as
# C++ for the CPU back-end alone.
function(ofxfw_kernel_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    if(NOT OFXFW_WITH_CUDA)
        set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
            PROPERTIES LANGUAGE CXX COMPILE_OPTIONS "-xc++")
    endif()
endfunction()
