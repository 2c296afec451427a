# Cross-compiling for Windows with Debian's mingw-w64 (the posix thread model), for
# TRIMBOL_WINDOWS_ARCH: x86_64 (the default) or i686.
set(TRIMBOL_WINDOWS_ARCH x86_64 CACHE STRING "x86_64 or i686")
set(arch ${TRIMBOL_WINDOWS_ARCH})
# The checks CMake compiles on the way take the same compiler.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRIMBOL_WINDOWS_ARCH)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${arch})
set(CMAKE_C_COMPILER ${arch}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${arch}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${arch}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${arch}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
