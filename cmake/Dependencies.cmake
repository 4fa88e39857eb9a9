# Every third-party piece comes from a Debian package's CMake config, or its
# pkg-config file where it has no CMake config.
find_package(pugixml CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
# EXR through tinyexr in the plug-in (its resources; the implementation is
# compiled in, src/util) and through OpenEXR in the host and the build's
# resource embedding; PNG through libpng.
find_package(tinyexr CONFIG REQUIRED)
find_package(OpenEXR CONFIG REQUIRED)
find_package(PNG REQUIRED)
# Pictures of overlay drawings in the headless host: Cairo. The plug-in never
# links it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
if(OFXFW_BUILD_TESTS)
    find_package(GTest CONFIG REQUIRED)
endif()

# The CUDA back-end is built whenever the toolkit (nvcc) is present; without it
# the plug-in neither links the CUDA runtime nor advertises CUDA rendering.
find_package(CUDAToolkit QUIET)
if(CUDAToolkit_FOUND AND CUDAToolkit_NVCC_EXECUTABLE)
    set(OFXFW_HAVE_CUDA_DEFAULT ON)
else()
    set(OFXFW_HAVE_CUDA_DEFAULT OFF)
endif()
option(OFXFW_WITH_CUDA "Build the CUDA back-end" ${OFXFW_HAVE_CUDA_DEFAULT})
if(OFXFW_WITH_CUDA)
    if(NOT CMAKE_CUDA_COMPILER)
        set(CMAKE_CUDA_COMPILER "${CUDAToolkit_NVCC_EXECUTABLE}")
    endif()
    # Turing to Blackwell as machine code, and PTX of the newest for GPUs
    # after those. CUDA 13 dropped the older architectures. An author's quick
    # build names one (say "native", the GPU of this machine) to spare nvcc
    # the other six.
    set(OFXFW_CUDA_ARCHITECTURES "75-real;80-real;86-real;89-real;90-real;100-real;120"
        CACHE STRING "GPU architectures the kernels are compiled for")
    set(CMAKE_CUDA_ARCHITECTURES "${OFXFW_CUDA_ARCHITECTURES}")
    set(CMAKE_CUDA_STANDARD 17)
    set(CMAKE_CUDA_STANDARD_REQUIRED ON)
    enable_language(CUDA)
    # Kernels compute what the CPU back-end computes: no fused multiply-adds
    # the source does not ask for.
    set(CMAKE_CUDA_FLAGS "${CMAKE_CUDA_FLAGS} --fmad=false")
endif()
