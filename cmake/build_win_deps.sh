#!/usr/bin/env bash
# Builds the libraries the Windows program reads decks and their raster
# pictures with, static, for x86_64-w64-mingw32, into one prefix:
#
#   bash cmake/build_win_deps.sh PREFIX [JOBS]
#
# then: cmake ... -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#                 -DFOILSMITH_WIN_DEPS=PREFIX
#
# zlib is Debian's own build (libz-mingw-w64-dev, its libz.a); libzip,
# expat, libpng, libjpeg-turbo, giflib, libtiff and libnsbmp are built
# from the sources under third_party/ (see its README.md for their versions
# and where they come from). A prefix already built
# from the same sources is kept as it is: PREFIX/stamp names them.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 PREFIX [JOBS]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
toolchain=$top/cmake/mingw-w64.cmake
# (FOILSMITH_ZLIB_ROOT: the package unpacked elsewhere, for a machine
# where it cannot be installed.)
zroot=${FOILSMITH_ZLIB_ROOT:-}/usr/x86_64-w64-mingw32
zlib=$zroot/lib/libz.a

if [ ! -f "$zlib" ] || [ ! -f "$zroot/include/zlib.h" ]; then
  echo "$0: $zlib missing (Debian: libz-mingw-w64-dev)" >&2
  exit 1
fi

# What the prefix is built from: the versions, the hash of every vendored
# file and of this script, and the zlib package's version.
stamp=$(
  cd "$top"
  cat third_party/VERSIONS
  dpkg-query -W -f='libz-mingw-w64-dev ${Version}\n' libz-mingw-w64-dev 2>/dev/null || true
  find third_party/libzip third_party/expat third_party/libpng third_party/libjpeg-turbo \
    third_party/giflib third_party/libtiff third_party/libnsbmp cmake/build_win_deps.sh \
    cmake/mingw-w64.cmake \
    -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum
)
if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
  echo "Windows libraries: $prefix is up to date"
  exit 0
fi
rm -rf "$prefix" && mkdir -p "$prefix"
work=$prefix.build
rm -rf "$work" && mkdir -p "$work"
# The libraries' own build output (and their own warnings) goes to a log,
# shown when a step fails.
log=$work/log
quiet() { "$@" >>"$log" 2>&1 || { cat "$log" >&2; echo "$0: failed: $*" >&2; exit 1; }; }

common=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

# expat: the library alone, static, with its defaults (namespaces and the
# document type's parser, whose entities the deck reader refuses anyway).
quiet cmake -S "$top/third_party/expat" -B "$work/expat" "${common[@]}" \
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF \
  -DEXPAT_BUILD_PKGCONFIG=OFF
quiet cmake --build "$work/expat" -j"$jobs"
quiet cmake --install "$work/expat"

# libzip: stored and deflated entries only (the only methods decks use,
# and the only ones the deck reader takes), no encryption (an encrypted
# part is refused before it is read), no tools.
quiet cmake -S "$top/third_party/libzip" -B "$work/libzip" "${common[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_GNUTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DZLIB_LIBRARY="$zlib" \
  -DZLIB_INCLUDE_DIR="$zroot/include"
quiet cmake --build "$work/libzip" -j"$jobs"
quiet cmake --install "$work/libzip"

# The raster picture libraries, each with the least it can be built with:
# the decoders the picture converter calls, no programs, tests or
# documents, no assembler.
#
# libpng: with its C filters only (no SSE intrinsics: the filters are
# exact either way, and a slide's pictures are small).
quiet cmake -S "$top/third_party/libpng" -B "$work/libpng" "${common[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_FILES=ON -DSKIP_INSTALL_EXECUTABLES=ON \
  -DSKIP_INSTALL_PROGRAMS=ON -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR="$zroot/include"
quiet cmake --build "$work/libpng" -j"$jobs"
quiet cmake --install "$work/libpng"

# libjpeg-turbo: the library alone, without its SIMD extensions (they need
# the nasm assembler) and the TurboJPEG wrapper; arithmetic decoding kept,
# as Debian's build has it. Its build makes the programs too, so only the
# library's target is built, and installed by hand.
quiet cmake -S "$top/third_party/libjpeg-turbo" -B "$work/libjpeg" "${common[@]}" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DWITH_JAVA=OFF -DWITH_ARITH_ENC=OFF -DWITH_CRT_DLL=ON
quiet cmake --build "$work/libjpeg" -j"$jobs" --target jpeg-static
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/libjpeg/libjpeg.a" "$prefix/lib/"
cp "$work/libjpeg/jconfig.h" "$top/third_party/libjpeg-turbo/jpeglib.h" \
   "$top/third_party/libjpeg-turbo/jmorecfg.h" "$top/third_party/libjpeg-turbo/jerror.h" \
   "$prefix/include/"

# giflib and libnsbmp have no CMake build: their decoders' few files are
# compiled here, with the flags of a CMake release build.
cc=$(sed -n 's/^CMAKE_C_COMPILER:[A-Z]*=//p' "$work/libpng/CMakeCache.txt")
[ -n "$cc" ] || cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar
static_lib() {  # NAME SOURCE_FOLDER FILE... : lib/libNAME.a of the files
  local name=$1 folder=$2 objects=()
  shift 2
  mkdir -p "$work/$name"
  for file in "$@"; do
    quiet "$cc" -O3 -DNDEBUG -std=gnu99 -I"$folder" -I"$folder/include" -I"$folder/src" \
      -c "$folder/$file" -o "$work/$name/$(basename "$file" .c).o"
    objects+=("$work/$name/$(basename "$file" .c).o")
  done
  quiet "$ar" rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}
# giflib: the decoder alone (no encoder, colour quantizer or font).
static_lib gif "$top/third_party/giflib" dgif_lib.c gifalloc.c gif_err.c openbsd-reallocarray.c
cp "$top/third_party/giflib/gif_lib.h" "$prefix/include/"
static_lib nsbmp "$top/third_party/libnsbmp" src/libnsbmp.c
cp "$top/third_party/libnsbmp/include/libnsbmp.h" "$prefix/include/"

# libtiff: the codecs built in and those needing only zlib and libjpeg
# (Deflate, JPEG); none needing another library (JBIG, LERC, LZMA, ZSTD,
# WebP), nor old-style JPEG or PixarLog; no C++ interface, tools or tests.
quiet cmake -S "$top/third_party/libtiff" -B "$work/libtiff" "${common[@]}" \
  -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
  -Dtiff-docs=OFF -Dtiff-deprecated=OFF -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dold-jpeg=OFF \
  -Dpixarlog=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlibdeflate=OFF \
  -Djpeg12=OFF -Dsphinx=OFF -Dtiff-opengl=OFF -DZLIB_LIBRARY="$zlib" \
  -DZLIB_INCLUDE_DIR="$zroot/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" \
  -DJPEG_INCLUDE_DIR="$prefix/include"
quiet cmake --build "$work/libtiff" -j"$jobs"
quiet cmake --install "$work/libtiff"

rm -rf "$work"
echo "$stamp" >"$prefix/stamp"
echo "Windows libraries built into $prefix:"
(cd "$prefix" && find . -name '*.a' | sort)
