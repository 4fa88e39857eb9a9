# Every third-party piece comes from a Debian package's CMake config, or its
# pkg-config file where it has no CMake config.
find_package(pugixml CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
# Image files of the headless host: EXR through tinyexr, PNG through libpng.
find_package(tinyexr CONFIG REQUIRED)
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
