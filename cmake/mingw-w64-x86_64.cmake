# Cross-builds Windows x86-64 programs with Debian's MinGW-w64 compiler, the
# "-posix" flavour whose runtime provides std::thread. The programs link
# libgcc, libstdc++ and winpthread statically, so that a Windows machine runs
# them with nothing else installed. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# wine64 is where Debian's "wine" package is missing; both start 64-bit programs.
find_program(VELLIMOR_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VELLIMOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELLIMOR_WINE})
endif()
