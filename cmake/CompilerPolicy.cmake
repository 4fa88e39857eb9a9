# One place for how every target of the project is compiled.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
# Everything may end up inside the plug-in shared object.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_CUDA_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

option(OFXFW_WERROR "Treat compiler warnings as errors" OFF)
set(OFXFW_SANITIZE OFF CACHE STRING
    "Sanitizers: OFF, ON or address (AddressSanitizer and UBSan), thread (ThreadSanitizer)")
set_property(CACHE OFXFW_SANITIZE PROPERTY STRINGS OFF ON address thread)

# nvcc takes host compiler options only through -Xcompiler. Floating point
# as written, everywhere: no contraction into fused multiply-adds the source
# does not ask for, so that a kernel's CPU builds (with and without FMA) and
# its GPU build compute the same.
set(host_languages "$<COMPILE_LANGUAGE:C,CXX>")
add_compile_options("$<${host_languages}:-Wall;-Wextra;-ffp-contract=off>"
                    "$<$<COMPILE_LANGUAGE:CUDA>:-Xcompiler=-Wall,-Wextra,-ffp-contract=off>")
if(OFXFW_WERROR)
    add_compile_options("$<${host_languages}:-Werror>"
                        "$<$<COMPILE_LANGUAGE:CUDA>:-Werror=all-warnings>")
endif()
# Coverage for libFuzzer in every target, so that the fuzzers (fuzz/) see
# their way through the framework's code; clang only.
option(OFXFW_FUZZ "Build the libFuzzer targets under fuzz/ (clang)" OFF)
if(OFXFW_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "OFXFW_FUZZ needs clang (libFuzzer); see scripts/fuzz.sh")
    endif()
    add_compile_options("$<${host_languages}:-fsanitize=fuzzer-no-link>")
endif()
if(OFXFW_SANITIZE STREQUAL "thread")
    add_compile_options("$<${host_languages}:-fsanitize=thread;-fno-omit-frame-pointer>"
                        "$<$<COMPILE_LANGUAGE:CUDA>:-Xcompiler=-fsanitize=thread,-fno-omit-frame-pointer>")
    add_link_options(-fsanitize=thread)
elseif(OFXFW_SANITIZE)
    add_compile_options("$<${host_languages}:-fsanitize=address,undefined;-fno-omit-frame-pointer>"
                        "$<$<COMPILE_LANGUAGE:CUDA>:-Xcompiler=-fsanitize=address,-fsanitize=undefined,-fno-omit-frame-pointer>")
    add_link_options(-fsanitize=address,undefined)
endif()
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
