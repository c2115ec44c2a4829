# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads):
#   bash cmake/build_win_deps.sh build-win/deps
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#     -DFOILSMITH_WIN_DEPS=$PWD/build-win/deps
# The program is linked statically, so foilsmith.exe needs no DLL beyond
# the ones every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FOILSMITH_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FOILSMITH_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FOILSMITH_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FOILSMITH_MINGW_TRIPLET}-windres)

# Libraries and headers come from the cross tree only, never the host's;
# programs run at build time come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${FOILSMITH_MINGW_TRIPLET})
# The libraries built by cmake/build_win_deps.sh (libzip, expat), when
# given: -DFOILSMITH_WIN_DEPS=PREFIX.
if(FOILSMITH_WIN_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${FOILSMITH_WIN_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config, too, looks only at the cross tree's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${FOILSMITH_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The compiler's own runtime (libgcc, libstdc++, winpthread) linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests that run the program go through wine.
find_program(FOILSMITH_WINE wine)
if(FOILSMITH_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FOILSMITH_WINE})
endif()
