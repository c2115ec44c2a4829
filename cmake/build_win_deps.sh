#!/usr/bin/env bash
# Builds the libraries the Windows program reads decks with, static, for
# x86_64-w64-mingw32, into one prefix:
#
#   bash cmake/build_win_deps.sh PREFIX [JOBS]
#
# then: cmake ... -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#                 -DFOILSMITH_WIN_DEPS=PREFIX
#
# zlib is Debian's own build (libz-mingw-w64-dev, its libz.a); libzip and
# expat are built from the sources under third_party/ (see its README.md
# for their versions and where they come from). A prefix already built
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
  find third_party/libzip third_party/expat cmake/build_win_deps.sh cmake/mingw-w64.cmake \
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

rm -rf "$work"
echo "$stamp" >"$prefix/stamp"
echo "Windows libraries built into $prefix:"
(cd "$prefix" && find . -name '*.a' | sort)
