#!/usr/bin/env bash
# Builds librsvg and the libraries under it (cairo with its PDF surface,
# pango, glib, ...), libwmf and libemf2svg, static, for x86_64-w64-mingw32,
# into one prefix, from Debian bookworm's own source packages:
#
#   bash cmake/build_win_svg_deps.sh PREFIX [JOBS]
#
# The sources are fetched with `apt-get source --download-only` at the
# versions pinned below (deb-src lines for bookworm, bookworm-updates and
# bookworm-security are needed), each file checked against its sha256, and
# unpacked with Debian's patches applied. libpng, expat and libjpeg-turbo
# are the ones vendored under third_party/, zlib is Debian's mingw build.
# The tools are Debian's too:
#
#   apt-get install gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
#     libz-mingw-w64-dev meson ninja-build cmake pkg-config rustc cargo \
#     libstd-rust-dev-windows libglib2.0-dev-bin dpkg-dev python3 autoconf \
#     automake libtool autopoint
#
# Cargo runs offline, on the crates vendored in librsvg's tarball, with
# Debian's rustc (/usr/bin, whatever else is on PATH).
#
# What the Windows C library lacks is made up here, each with a note where
# it is: gettext's libintl (a stub: messages stay untranslated), iconv and
# open_memstream for the metafile libraries, and the few declarations of
# windows-sys that Debian's tarball leaves out.
#
# A program links the prefix's libraries with `pkg-config --static` and
# -static, with the C++ driver (harfbuzz and pango's DirectWrite backend
# are C++); it imports only Windows' own DLLs.
#
# The downloads are kept in PREFIX.sources (or $FOILSMITH_SVG_SOURCES),
# the build trees in PREFIX.build (or $FOILSMITH_SVG_BUILD) until the build
# is through. A prefix already built from the same sources is kept as it
# is: PREFIX/stamp names them.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 PREFIX [JOBS]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
host=x86_64-w64-mingw32
mingw=/usr/$host

# Debian source packages: name, version, and the sha256 of each file.
packages=(
  libffi=3.4.4-1
  pcre2=10.42-1+deb12u2
  glib2.0=2.74.6-2+deb12u9
  pixman=0.42.2-1
  freetype=2.12.1+dfsg-5+deb12u4
  fontconfig=2.14.1-4
  cairo=1.16.0-7
  harfbuzz=6.0.0+dfsg-3
  fribidi=1.0.8-2.1
  pango1.0=1.50.12+ds-1
  libxml2=2.9.14+dfsg-1.3~deb12u6
  gdk-pixbuf=2.42.10+dfsg-1+deb12u4
  librsvg=2.54.7+dfsg-1~deb12u2
  libwmf=0.2.12-5.1
  libuemf=0.2.8+ds-3
  libemf2svg=1.1.0+ds-3
)
sums='
af666a040fd54df96885907d0e9a74883396218a620ae03d173f1a3fee4980ea  cairo_1.16.0-7.debian.tar.xz
96b21b7b9c9ab4ae689b1191830b53d0b3c38e5664105c36a3c39dee6bcf29a4  cairo_1.16.0-7.dsc
5e7b29b3f113ef870d1e3ecf8adf21f923396401604bda16d44be45e66052331  cairo_1.16.0.orig.tar.xz
9c2421c04c8d26a006166ad39e0be10de5f2e8149f508b6dbd87f1403275f4a5  fontconfig_2.14.1-4.debian.tar.xz
8bb59d9c96ff8ef77df06dc65273fa398bf248f7e2448a8314989ec01ce74a58  fontconfig_2.14.1-4.dsc
298e883f6e11d2c5e6d53c8a8394de58d563902cfab934e6be12fb5a5f361ef0  fontconfig_2.14.1.orig.tar.xz
c625a97a78e4c74acd32e5b63b3973c9ea8a5c3d7b7f8f7c02def4421589c61b  freetype_2.12.1+dfsg-5+deb12u4.debian.tar.xz
eead829b4bc79107e8e79c4da006110dffe264f9d48b3ba02f76cf7e84b64389  freetype_2.12.1+dfsg-5+deb12u4.dsc
ce729d97f166a919a6a3037c949af01d5d6e1783614024d72683153f0bc5ef05  freetype_2.12.1+dfsg.orig-ft2demos.tar.xz
6664a32e4eedaa89f45422c1150e32da46fd301c972cbfd19d2dcc6dd96f07d1  freetype_2.12.1+dfsg.orig-ft2docs.tar.xz
7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1  freetype_2.12.1+dfsg.orig.tar.xz
7e80ba37a8ef1ce98c73a888b56a3f1192fbd0f43c46b626026106065bd2993a  fribidi_1.0.8-2.1.debian.tar.xz
7efd56752103ca3ea6190bbc3ee49b613bc131cd7551fb64c6e9d233d4496553  fribidi_1.0.8-2.1.dsc
94c7b68d86ad2a9613b4dcffe7bbeb03523d63b5b37918bdf2e4ef34195c1e6c  fribidi_1.0.8.orig.tar.bz2
aa48a01389f4f22ac38a389c598f23db37b6ef82c9cfc7316f4dcc440d3aa916  gdk-pixbuf_2.42.10+dfsg-1+deb12u4.debian.tar.xz
e39334b0b64cc6544da8d07df2ea88f8d7b6e9ac8a85559584b27228ffc397d6  gdk-pixbuf_2.42.10+dfsg-1+deb12u4.dsc
46663e445468e92f4a0ca876b02aed4f8758595ee3acfaa6ef3ba2b29e1c1930  gdk-pixbuf_2.42.10+dfsg.orig.tar.xz
ccfe76a05463099331f31fc2fde1677ce3c5e0d054112890541b511c0b3321ff  glib2.0_2.74.6-2+deb12u9.debian.tar.xz
bd8e8cd8d251c2365a02258bf4d6c44721289ac44c3a2477c140ce253bdb4b41  glib2.0_2.74.6-2+deb12u9.dsc
dabcaff9298aa111a94e580561d2f29371f3e61b356c925ec5e0792df2b11ff2  glib2.0_2.74.6.orig-unicode-data.tar.xz
069cf7e51cd261eb163aaf06c8d1754c6835f31252180aff5814e5afc7757fbc  glib2.0_2.74.6.orig.tar.xz
0cabb3f1910d66d84967d65e4eaef9aa5b056e4d279ba46444d3f9c3e25a96ac  harfbuzz_6.0.0+dfsg-3.debian.tar.xz
a03b89402656feb6e9b1439f69b55f3cfbd7b1c70a71e18819f0396d1a6fd607  harfbuzz_6.0.0+dfsg-3.dsc
89266cb363e49b6aa999eda04ca25b0d234a69ad9304679631371f4697652368  harfbuzz_6.0.0+dfsg.orig.tar.xz
79dc8abc37b1398b9e134a77af1f19fd77dbcb0c120c526f5713e5060b4b3efd  libuemf_0.2.8+ds-3.debian.tar.xz
50ba4ce61bbb7faca82f1ad4c1318f8f496824b8bab0f60e5adeb9afd8a2b6b3  libuemf_0.2.8+ds-3.dsc
b6048d559ee570f3b1b9c9a3fee14a94905e1292e07c43148494898242f420bd  libuemf_0.2.8+ds.orig.tar.xz
64043cef2ebfa3c488aa9e2ffc8bb9ac1ea68597371990899dd89ffdf34d9c25  libemf2svg_1.1.0+ds-3.debian.tar.xz
f8453883b9402dfb00a1f44f78ed4c441de417711f9e89d5592383505518242c  libemf2svg_1.1.0+ds-3.dsc
0f2c177c5a6858550a77bf8ba7bb95b994ccf636517b2a14a5d2d21f18dc0880  libemf2svg_1.1.0+ds.orig.tar.xz
161b210bfd2ada0b15b0d2a2a98ffc779cd4a68661a7fdf46f61732493db0895  libffi_3.4.4-1.debian.tar.xz
21c9ef156b6766535cb014e0765142c8104ffbcd73f003ecfa80cfb314baa4f0  libffi_3.4.4-1.dsc
d66c56ad259a82cf2a9dfc408b32bf5da52371500b84745f7fb8b645712df676  libffi_3.4.4.orig.tar.gz
6468f75fe8e58e12fe34fdbc4ecabee7ae3fd3646dfda5874d8f1d54c6b75526  librsvg_2.54.7+dfsg-1~deb12u2.debian.tar.xz
1d7f01cf4f09f1bdb3b38241ff47e6c19a7ed4f5dc920f1759a9ca52f1452efe  librsvg_2.54.7+dfsg-1~deb12u2.dsc
799f93b73ed24c03efda1c707d8c40630fdee18c7e7532dda4ad1ce9671e98c2  librsvg_2.54.7+dfsg.orig.tar.xz
2d3ae3bc9b9b24b7a78d2c5fa5c0f06380f7864e15aa44d02a2f3ce0ed951bd5  libwmf_0.2.12-5.1.debian.tar.xz
00d1c77e1a97ac04a962fd167b88e905b7b1ae590a0b3b6634c8fce24f4a52a1  libwmf_0.2.12-5.1.dsc
464ff63605d7eaf61a4a12dbd420f7a41a4d854675d8caf37729f5bc744820e2  libwmf_0.2.12.orig.tar.gz
f33a99a0018cbb94aadc3bf26661e401cb90dff856aa170faf7239151ee9b9ac  libxml2_2.9.14+dfsg-1.3~deb12u6.debian.tar.xz
d86ce3efb1b75d2781f72f5cdd187474c148a915d610295c85162681bb070a65  libxml2_2.9.14+dfsg-1.3~deb12u6.dsc
4fe913dec8b1ab89d13b489b419a8203176ea39e931eaa0d25b17eafb9c279e9  libxml2_2.9.14+dfsg.orig.tar.xz
40e68995280ba7ea475ef9049bd9beb224e4552987d124507abdc813d5e903d9  pango1.0_1.50.12+ds-1.debian.tar.xz
596e06d288dbdcafcf08fb43201055d6f86a9a66911c7aa28112da781353489b  pango1.0_1.50.12+ds-1.dsc
ec19df0570cf87583ebff514968a958c25031a6f47eb39e8eb06530166ffb239  pango1.0_1.50.12+ds.orig.tar.xz
b28d4aeaa3198fcf2f41dffddec3d673c8ef53286ced930599f009522da11372  pcre2_10.42-1+deb12u2.diff.gz
63be58a94a6d2c7f03324cc0fe1ffb32d1f366d82d0fabef581ba3cc8a8ba5a6  pcre2_10.42-1+deb12u2.dsc
c33b418e3b936ee3153de2c61cc638e7e4fe3156022a5c77d0711bcbb9d64f1f  pcre2_10.42.orig.tar.gz
dd6472676c68260a298e52f45c485d3cc85c4bf25df8af0f68e37acff7bfed8a  pixman_0.42.2-1.diff.gz
393302f5ba22d1206c456902baa02cdd577cb74fe35ec6659f587cce67b91b3d  pixman_0.42.2-1.dsc
ea1480efada2fd948bc75366f7c349e1c96d3297d09a3fe62626e38e234a625e  pixman_0.42.2.orig.tar.gz
'

for tool in autoreconf cmake $host-gcc-posix $host-g++-posix meson ninja pkg-config dpkg-source \
            /usr/bin/rustc /usr/bin/cargo glib-compile-resources python3; do
  command -v "$tool" >/dev/null || { echo "$0: $tool missing" >&2; exit 1; }
done
[ -d /usr/lib/rustlib/x86_64-pc-windows-gnu ] ||
  { echo "$0: Rust's standard library for Windows missing (libstd-rust-dev-windows)" >&2; exit 1; }
[ -f $mingw/lib/libz.a ] || { echo "$0: $mingw/lib/libz.a missing (libz-mingw-w64-dev)" >&2; exit 1; }

# What the prefix is built from: the source packages, the tools' versions,
# and this script with the vendored libpng, expat and libjpeg-turbo it
# builds too.
stamp=$(
  cd "$top"
  printf '%s\n' "${packages[@]}" "$sums"
  dpkg-query -W -f='${Package} ${Version}\n' libz-mingw-w64-dev gcc-mingw-w64-x86-64-posix \
    rustc libstd-rust-dev-windows cargo meson 2>/dev/null || true
  find third_party/libpng third_party/expat third_party/libjpeg-turbo cmake/build_win_svg_deps.sh \
    cmake/mingw-w64.cmake \
    -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum
)
if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
  echo "Windows SVG libraries: $prefix is up to date"
  exit 0
fi
work=${FOILSMITH_SVG_BUILD:-$prefix.build}
sources=${FOILSMITH_SVG_SOURCES:-$prefix.sources}
mkdir -p "$work" "$sources"
work=$(cd "$work" && pwd)
sources=$(cd "$sources" && pwd)
# A build that stopped half way goes on from the last library it finished,
# as long as its sources are the same (FOILSMITH_SVG_FRESH=1: from scratch).
sources_stamp=$(printf '%s\n' "${packages[@]}" "$sums")
if [ "${FOILSMITH_SVG_FRESH:-0}" = 1 ] ||
   [ "$(cat "$work/stamp" 2>/dev/null)" != "$sources_stamp" ]; then
  rm -rf "$prefix" "$work" && mkdir -p "$prefix" "$work/done"
  echo "$sources_stamp" >"$work/stamp"
fi
log=$work/log
quiet() { "$@" >>"$log" 2>&1 || { tail -n 200 "$log" >&2; echo "$0: failed: $*" >&2; exit 1; }; }
done_() { [ -f "$work/done/$1" ]; }
finish() { touch "$work/done/$1"; echo "  built $1"; }

# The sources: fetched when missing, always checked.
(
  cd "$sources"
  for p in "${packages[@]}"; do
    name=${p%%=*} version=${p#*=}
    dsc=${name}_${version#*:}.dsc
    [ -f "$dsc" ] || quiet apt-get source --download-only "$p"
  done
  echo "$sums" | sed '/^$/d' | sha256sum --quiet -c - >&2 ||
    { echo "$0: a source file in $sources is not the one pinned" >&2; exit 1; }
)
src=$work/src
mkdir -p "$src"
unpack() {  # NAME=VERSION: its folder under $src, unpacked with its patches
  local name=${1%%=*} version=${1#*=}
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir=$src/$name-$upstream
  if [ ! -d "$dir" ]; then
    quiet dpkg-source --no-check -x "$sources/${name}_${version#*:}.dsc" "$dir"
  fi
  echo "$dir"
}
for p in "${packages[@]}"; do unpack "$p" >/dev/null; done
srcdir() { unpack "$(printf '%s\n' "${packages[@]}" | grep "^$1=")"; }

# Every library is built static, so their headers are told not to look for
# DLL imports.
static_defs="-DGLIB_STATIC_COMPILATION -DGOBJECT_STATIC_COMPILATION -DGIO_STATIC_COMPILATION \
-DGMODULE_STATIC_COMPILATION -DFFI_STATIC_BUILD -DPCRE2_STATIC -DCAIRO_WIN32_STATIC_BUILD \
-DLIBXML_STATIC -DFRIBIDI_LIB_STATIC"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig:$mingw/lib/pkgconfig
export PKG_CONFIG_PATH=
export PKG_CONFIG=pkg-config
cflags="-O2 $static_defs -I$prefix/include"
# The libraries that write numbers into a PDF or an SVG with printf use
# mingw-w64's C99 one, which rounds as glibc's does (Windows' rounds a half
# away from zero: cairo would write 35.063 where Linux writes 35.062).
c99_printf=-D__USE_MINGW_ANSI_STDIO=1
autotools=(--host=$host --prefix="$prefix" --disable-shared --enable-static
           CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
           STRIP=$host-strip RC=$host-windres WINDRES=$host-windres
           "CFLAGS=$cflags" "CXXFLAGS=$cflags" "LDFLAGS=-L$prefix/lib")
cross=$work/cross.txt
list() { local s="" x; for x in "$@"; do s+="'$x', "; done; echo "[${s%, }]"; }
cat >"$cross" <<EOF
[binaries]
c = '$host-gcc-posix'
cpp = '$host-g++-posix'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'
glib-compile-resources = '/usr/bin/glib-compile-resources'
glib-mkenums = '/usr/bin/glib-mkenums'
glib-genmarshal = '/usr/bin/glib-genmarshal'

[properties]
pkg_config_libdir = $(list "$prefix/lib/pkgconfig" "$prefix/share/pkgconfig" "$mingw/lib/pkgconfig")

[built-in options]
c_args = $(list $static_defs "-I$prefix/include")
cpp_args = $(list $static_defs "-I$prefix/include")
c_link_args = $(list "-L$prefix/lib")
cpp_link_args = $(list "-L$prefix/lib")

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
meson_build() {  # NAME SOURCE OPTION...
  local name=$1 dir=$2
  shift 2
  rm -rf "$work/$name"
  quiet meson setup "$work/$name" "$dir" --cross-file "$cross" --prefix "$prefix" \
    --libdir lib --buildtype release -Ddefault_library=static --wrap-mode nodownload "$@"
  quiet ninja -C "$work/$name" -j "$jobs"
  quiet ninja -C "$work/$name" install
}
cmake_common=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

echo "Windows SVG libraries into $prefix (log: $log)"

# gettext's library stands in for glib, pango and gdk-pixbuf as a stub that
# leaves every message untranslated: the program prints none of theirs.
if ! done_ libintl; then
  mkdir -p "$work/libintl" "$prefix/include" "$prefix/lib"
  cat >"$prefix/include/libintl.h" <<'EOF'
/* Messages left untranslated. */
#ifndef LIBINTL_H
#define LIBINTL_H
#include <locale.h>
/* The category Windows' C library lacks, as gettext's own header has it. */
#ifndef LC_MESSAGES
#define LC_MESSAGES 1729
#endif
#ifdef __cplusplus
extern "C" {
#endif
/* As gettext's: a message's translation takes the same printf arguments. */
#define LIBINTL_ARG(n) __attribute__((__format_arg__(n)))
char *gettext(const char *msgid) LIBINTL_ARG(1);
char *dgettext(const char *domain, const char *msgid) LIBINTL_ARG(2);
char *dcgettext(const char *domain, const char *msgid, int category) LIBINTL_ARG(2);
char *ngettext(const char *msgid, const char *plural, unsigned long n)
    LIBINTL_ARG(1) LIBINTL_ARG(2);
char *dngettext(const char *domain, const char *msgid, const char *plural, unsigned long n)
    LIBINTL_ARG(2) LIBINTL_ARG(3);
char *dcngettext(const char *domain, const char *msgid, const char *plural, unsigned long n,
                 int category) LIBINTL_ARG(2) LIBINTL_ARG(3);
char *textdomain(const char *domain);
char *bindtextdomain(const char *domain, const char *dirname);
char *bind_textdomain_codeset(const char *domain, const char *codeset);
#ifdef __cplusplus
}
#endif
#endif
EOF
  cat >"$work/libintl/intl.c" <<'EOF'
#include <libintl.h>
char *gettext(const char *msgid) { return (char *)msgid; }
char *dgettext(const char *domain, const char *msgid) { (void)domain; return (char *)msgid; }
char *dcgettext(const char *domain, const char *msgid, int category) {
  (void)domain; (void)category; return (char *)msgid;
}
char *ngettext(const char *msgid, const char *plural, unsigned long n) {
  return (char *)(n == 1 ? msgid : plural);
}
char *dngettext(const char *domain, const char *msgid, const char *plural, unsigned long n) {
  (void)domain; return ngettext(msgid, plural, n);
}
char *dcngettext(const char *domain, const char *msgid, const char *plural, unsigned long n,
                 int category) {
  (void)domain; (void)category; return ngettext(msgid, plural, n);
}
char *textdomain(const char *domain) { return (char *)(domain ? domain : "messages"); }
char *bindtextdomain(const char *domain, const char *dirname) { (void)domain; return (char *)dirname; }
char *bind_textdomain_codeset(const char *domain, const char *codeset) {
  (void)domain; return (char *)codeset;
}
EOF
  quiet $host-gcc-posix -O2 -I"$prefix/include" -c "$work/libintl/intl.c" -o "$work/libintl/intl.o"
  quiet $host-ar rcs "$prefix/lib/libintl.a" "$work/libintl/intl.o"
  finish libintl
fi

# zlib is Debian's (libz-mingw-w64-dev), with its zlib.pc; libpng and expat
# are the ones vendored under third_party/.
if ! done_ libpng; then
  quiet cmake -S "$top/third_party/libpng" -B "$work/libpng" "${cmake_common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_FILES=ON -DSKIP_INSTALL_EXECUTABLES=ON \
    -DSKIP_INSTALL_PROGRAMS=ON -DZLIB_LIBRARY=$mingw/lib/libz.a -DZLIB_INCLUDE_DIR=$mingw/include
  quiet cmake --build "$work/libpng" -j"$jobs"
  quiet cmake --install "$work/libpng"
  # (The vendored tree has no manual pages, which its own install of the
  # .pc files goes with, so they are written here.)
  mkdir -p "$prefix/lib/pkgconfig"
  v=$(sed -n 's/^#define PNG_LIBPNG_VER_STRING "\(.*\)"/\1/p' "$top/third_party/libpng/png.h")
  for pc in libpng16 libpng; do
    cat >"$prefix/lib/pkgconfig/$pc.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/libpng16

Name: libpng
Description: Loads and saves PNG files
Version: $v
Requires.private: zlib
Libs: -L\${libdir} -lpng16
Cflags: -I\${includedir}
EOF
  done
  finish libpng
fi
if ! done_ expat; then
  quiet cmake -S "$top/third_party/expat" -B "$work/expat" "${cmake_common[@]}" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF \
    -DEXPAT_BUILD_PKGCONFIG=ON
  quiet cmake --build "$work/expat" -j"$jobs"
  quiet cmake --install "$work/expat"
  finish expat
fi

# Where Debian's patches change configure.ac or a Makefile.am, the build
# scripts are made anew from them, as Debian's own build does (the API
# reference's macros are in the tarball, gtk-doc itself is not needed).
reconf() {  # SOURCE [AUTORECONF_OPTION...]
  local dir=$1
  shift
  if [ ! -f "$dir/.reconfigured" ] &&
     grep -qsE '^\+\+\+ .*(configure\.ac|configure\.in|Makefile\.am|\.m4)' "$dir"/debian/patches/*; then
    (cd "$dir" && GTKDOCIZE=true quiet autoreconf -fi "$@")
    touch "$dir/.reconfigured"
  fi
}
autotools_build() {  # NAME SOURCE CONFIGURE_OPTION...
  local name=$1 dir=$2
  shift 2
  reconf "$dir"
  rm -rf "$work/$name" && mkdir -p "$work/$name"
  (cd "$work/$name" && quiet "$dir/configure" "${autotools[@]}" "$@")
  quiet make -C "$work/$name" -j"$jobs"
  quiet make -C "$work/$name" install
}

if ! done_ libffi; then
  autotools_build libffi "$(srcdir libffi)" --disable-docs --disable-multi-os-directory
  finish libffi
fi
if ! done_ pcre2; then
  # The 8-bit library alone, which glib uses, with its JIT.
  autotools_build pcre2 "$(srcdir pcre2)" --enable-pcre2-8 --disable-pcre2-16 \
    --disable-pcre2-32 --enable-jit --disable-pcre2grep-libz --disable-pcre2grep-libbz2
  finish pcre2
fi
if ! done_ glib; then
  meson_build glib "$(srcdir glib2.0)" -Dtests=false -Dinstalled_tests=false \
    -Dnls=disabled -Dman=false -Dgtk_doc=false -Dxattr=false -Dlibmount=disabled \
    -Dselinux=disabled -Dsysprof=disabled -Dglib_debug=disabled -Dlibelf=disabled
  finish glib
fi
if ! done_ pixman; then
  meson_build pixman "$(srcdir pixman)" -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled \
    -Dopenmp=disabled
  finish pixman
fi
if ! done_ freetype; then
  meson_build freetype "$(srcdir freetype)" -Dzlib=system -Dpng=disabled -Dbrotli=disabled \
    -Dbzip2=disabled -Dharfbuzz=disabled -Dtests=disabled -Dmmap=enabled
  finish freetype
fi
if ! done_ fontconfig; then
  # Only for pango's and cairo's FreeType side, which librsvg's build asks
  # for: on Windows pango takes its fonts from the system.
  autotools_build fontconfig "$(srcdir fontconfig)" --disable-docs --disable-nls \
    --disable-cache-build --enable-libxml2=no --with-default-fonts=WINDOWSFONTDIR
  finish fontconfig
fi
if ! done_ cairo; then
  # PDF and PNG surfaces, the Windows and FreeType font backends, the GObject
  # types librsvg's bindings use; no X11, no script, trace or tests.
  d=$(srcdir cairo)
  reconf "$d"
  # (It calls Windows' _snprintf and _vsnprintf by name, on every Windows
  # compiler: with mingw-w64 it keeps the C99 ones.)
  h=$d/src/cairo-compiler-private.h
  if ! grep -q __MINGW32__ "$h"; then
    sed -i -e 's/^#define \(v*snprintf\) _\1$/#ifndef __MINGW32__\n&\n#endif/' "$h"
  fi
  rm -rf "$work/cairo" && mkdir -p "$work/cairo"
  (cd "$work/cairo" && quiet "$d/configure" "${autotools[@]}" --enable-win32 --enable-win32-font \
     --enable-ft --enable-fc --enable-pdf --enable-png --enable-ps --enable-svg --enable-gobject \
     --disable-xlib --disable-xcb --disable-xlib-xrender --disable-quartz --disable-gl \
     --disable-script --disable-interpreter --disable-trace --disable-symbol-lookup \
     --disable-full-testing --disable-gtk-doc "CFLAGS=$cflags $c99_printf")
  # (Its checked fortified string functions would need mingw's libssp in
  # every program: the flag it takes on is taken off.)
  find "$work/cairo" -name Makefile -exec sed -i 's/-Wp,-D_FORTIFY_SOURCE=2//g' {} +
  # (Its Windows build lists the DLL's exports in a .def file, and Debian's
  # patch adds a pattern of them: libtool takes one, and a static library
  # needs neither.)
  quiet make -C "$work/cairo/src" -j"$jobs" export_symbols= install
  quiet make -C "$work/cairo/util/cairo-gobject" -j"$jobs" export_symbols= install
  # (Its .pc file leaves out the system libraries of its Windows surface
  # and fonts.)
  sed -i 's/^Libs.private:.*/& -lgdi32 -lmsimg32/' "$prefix/lib/pkgconfig/cairo.pc"
  finish cairo
fi
if ! done_ harfbuzz; then
  meson_build harfbuzz "$(srcdir harfbuzz)" -Dglib=enabled -Dgobject=disabled -Dcairo=disabled \
    -Dfreetype=enabled -Dicu=disabled -Dgraphite=disabled -Dgdi=disabled -Ddirectwrite=disabled \
    -Dtests=disabled -Ddocs=disabled -Dintrospection=disabled -Dbenchmark=disabled \
    -Dchafa=disabled
  finish harfbuzz
fi
if ! done_ fribidi; then
  meson_build fribidi "$(srcdir fribidi)" -Ddocs=false
  finish fribidi
fi
if ! done_ pango; then
  # (Its example programs link with the static libraries' own dependencies:
  # prefer_static has pkg-config give them.)
  meson_build pango "$(srcdir pango1.0)" -Dprefer_static=true -Dintrospection=disabled -Dfontconfig=enabled \
    -Dfreetype=enabled -Dcairo=enabled -Dxft=disabled -Dlibthai=disabled -Dsysprof=disabled \
    -Dgtk_doc=false -Dinstall-tests=false
  finish pango
fi
if ! done_ libxml2; then
  # UTF-8, UTF-16 and Latin-1 only (no iconv), no network, no Python.
  autotools_build libxml2 "$(srcdir libxml2)" --without-python --without-iconv --without-icu \
    --without-lzma --without-zlib --without-http --without-ftp --without-debug \
    --without-modules
  finish libxml2
fi
if ! done_ libjpeg; then
  # libjpeg-turbo, vendored under third_party/, as cmake/build_win_deps.sh
  # builds it: for gdk-pixbuf (the JPEG images an SVG holds) and libwmf's
  # GD, as Debian's builds have them.
  quiet cmake -S "$top/third_party/libjpeg-turbo" -B "$work/libjpeg" "${cmake_common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF -DWITH_ARITH_ENC=OFF -DWITH_CRT_DLL=ON
  quiet cmake --build "$work/libjpeg" -j"$jobs" --target jpeg-static
  cp "$work/libjpeg/libjpeg.a" "$prefix/lib/"
  cp "$work/libjpeg/jconfig.h" "$top/third_party/libjpeg-turbo/jpeglib.h" \
     "$top/third_party/libjpeg-turbo/jmorecfg.h" "$top/third_party/libjpeg-turbo/jerror.h" \
     "$prefix/include/"
  v=$(sed -n 's/^#define LIBJPEG_TURBO_VERSION  *\([0-9.]*\)$/\1/p' "$work/libjpeg/jconfig.h")
  cat >"$prefix/lib/pkgconfig/libjpeg.pc" <<EOF
prefix=$prefix
Name: libjpeg
Description: JPEG codec (libjpeg-turbo)
Version: $v
Libs: -L\${prefix}/lib -ljpeg
Cflags: -I\${prefix}/include
EOF
  finish libjpeg
fi
if ! done_ gdk-pixbuf; then
  # Its loaders built in, none as a module (librsvg decodes an SVG's raster
  # images with them), PNG and JPEG among them; no TIFF.
  meson_build gdk-pixbuf "$(srcdir gdk-pixbuf)" -Dpng=enabled -Djpeg=enabled -Dtiff=disabled \
    -Dbuiltin_loaders=all -Dintrospection=disabled -Dman=false -Dgtk_doc=false -Ddocs=false \
    -Dtests=false -Dinstalled_tests=false -Dgio_sniffing=false -Dnative_windows_loaders=false \
    -Drelocatable=true
  finish gdk-pixbuf
fi

if ! done_ librsvg; then
  d=$(srcdir librsvg)
  # Debian's tarball leaves out the sources of crates that only other
  # systems build, and the import libraries the Windows ones bundle. As its
  # own build does, the browser crates get an empty library; windows-sys,
  # which parking_lot_core takes a few declarations from on Windows, gets
  # those declarations; the files left out are taken off the crates'
  # checksum lists, which Cargo checks the vendored crates against. The
  # import libraries are mingw's own (WINAPI_NO_BUNDLED_LIBRARIES below).
  if [ ! -f "$d/.vendor-ready" ]; then
    for crate in js-sys web-sys windows-sys; do
      mkdir -p "$d/vendor/$crate/src" && : >"$d/vendor/$crate/src/lib.rs"
    done
    cat >"$d/vendor/windows-sys/src/lib.rs" <<'EOF'
//! The few Windows declarations parking_lot_core takes from windows-sys 0.36.
#![no_std]
#![allow(non_camel_case_types, non_snake_case, clippy::upper_case_acronyms)]

pub mod core {
    pub type PCSTR = *const u8;
}

pub mod Win32 {
    pub mod Foundation {
        pub type BOOL = i32;
        pub type BOOLEAN = u8;
        pub type HANDLE = isize;
        pub type HINSTANCE = isize;
        pub type NTSTATUS = i32;
        pub type WIN32_ERROR = u32;
        pub type FARPROC = ::core::option::Option<unsafe extern "system" fn() -> isize>;
        pub const ERROR_TIMEOUT: WIN32_ERROR = 1460;
        pub const STATUS_SUCCESS: NTSTATUS = 0;
        pub const STATUS_TIMEOUT: NTSTATUS = 258;
        #[link(name = "kernel32")]
        extern "system" {
            pub fn CloseHandle(hobject: HANDLE) -> BOOL;
            pub fn GetLastError() -> WIN32_ERROR;
        }
    }
    pub mod System {
        pub mod LibraryLoader {
            use super::super::Foundation::{FARPROC, HINSTANCE};
            #[link(name = "kernel32")]
            extern "system" {
                pub fn GetModuleHandleA(lpmodulename: crate::core::PCSTR) -> HINSTANCE;
                pub fn GetProcAddress(hmodule: HINSTANCE, lpprocname: crate::core::PCSTR)
                    -> FARPROC;
            }
        }
        pub mod SystemServices {
            pub const GENERIC_READ: u32 = 0x8000_0000;
            pub const GENERIC_WRITE: u32 = 0x4000_0000;
        }
        pub mod WindowsProgramming {
            pub const INFINITE: u32 = 0xffff_ffff;
        }
    }
}
EOF
    quiet python3 - "$d/vendor" js-sys web-sys windows-sys <<'EOF'
import glob, json, os, sys
for listing in glob.glob(os.path.join(sys.argv[1], "*", ".cargo-checksum.json")):
    crate = os.path.dirname(listing)
    with open(listing) as f:
        sums = json.load(f)
    written_here = os.path.basename(crate) in sys.argv[2:]
    sums["files"] = {name: sum for name, sum in sums["files"].items()
                     if not written_here and os.path.exists(os.path.join(crate, name))}
    with open(listing, "w") as f:
        json.dump(sums, f)
EOF
    touch "$d/.vendor-ready"
  fi
  reconf "$d"
  rm -rf "$work/librsvg" && mkdir -p "$work/librsvg" "$work/cargo-home"
  (cd "$work/librsvg" && quiet "$d/configure" "${autotools[@]}" --disable-pixbuf-loader \
     --disable-introspection --disable-vala --disable-gtk-doc \
     RUST_TARGET=x86_64-pc-windows-gnu CARGO=/usr/bin/cargo RUSTC=/usr/bin/rustc)
  # Only the library (rsvg-convert is not needed), built by Cargo offline
  # with Debian's rustc.
  CARGO_HOME=$work/cargo-home CARGO_NET_OFFLINE=true RUSTC=/usr/bin/rustc \
  WINAPI_NO_BUNDLED_LIBRARIES=1 CARGO_TARGET_X86_64_PC_WINDOWS_GNU_LINKER=$host-gcc-posix \
    quiet make -C "$work/librsvg" -j"$jobs" librsvg-2.la
  quiet make -C "$work/librsvg" install-libLTLIBRARIES install-librsvgincHEADERS \
    install-pkgconfigDATA
  # Rust reaches the variables of the C libraries it binds as if they were
  # in DLLs, through an import pointer: of those librsvg uses, GObject's
  # table of parameter types. A static build gives the pointer here.
  cat >"$work/librsvg/import_pointers.c" <<'EOF'
#include <glib-object.h>
void *__imp_g_param_spec_types = &g_param_spec_types;
EOF
  quiet $host-gcc-posix $cflags $(pkg-config --cflags gobject-2.0) \
    -c "$work/librsvg/import_pointers.c" -o "$work/librsvg/import_pointers.o"
  quiet $host-ar rs "$prefix/lib/librsvg-2.a" "$work/librsvg/import_pointers.o"
  # Its .pc file is for a DLL: a static link needs the libraries under it,
  # and the system ones Rust's standard library calls.
  sed -i -e 's/^Requires.private:.*/Requires.private: pangocairo pangoft2 pangowin32 cairo-gobject cairo-png libxml-2.0 freetype2 harfbuzz gmodule-2.0 gthread-2.0/' \
    -e 's/^Libs:.*/&\nLibs.private: -lws2_32 -luserenv -lbcrypt -ladvapi32 -lntdll -lpthread/' \
    "$prefix/lib/pkgconfig/librsvg-2.0.pc"
  finish librsvg
fi

if ! done_ libwmf; then
  # libwmf with its SVG layer, expat for its font maps, FreeType, and the
  # GD it carries (its PNG and JPEG writer), as Debian's build has it; no
  # X11. Its fonts and font map are not compiled in: a program gives them
  # (WMF_OPT_XTRA_FONTMAP), see share/libwmf below. Only the libraries
  # (not its gdk-pixbuf loader, nor its programs).
  d=$(srcdir libwmf)
  reconf "$d" -Ipatches
  rm -rf "$work/libwmf" && mkdir -p "$work/libwmf"
  (cd "$work/libwmf" && quiet "$d/configure" "${autotools[@]}" --without-x \
     --with-expat="$prefix" --with-png="$prefix" --with-zlib=$mingw --with-jpeg="$prefix" \
     --with-fontdir=/non-existent --with-gsfontdir=/non-existent \
     --with-sysfontmap=/non-existent --with-gsfontmap=/non-existent \
     --with-xtrafontmap=/non-existent "CFLAGS=$cflags $c99_printf")
  quiet make -C "$work/libwmf/src/extra" -j"$jobs"
  quiet make -C "$work/libwmf/src/ipa" -j"$jobs"
  quiet make -C "$work/libwmf/src" -j"$jobs" libwmflite.la libwmf.la
  quiet make -C "$work/libwmf/src" install-libLTLIBRARIES
  quiet make -C "$work/libwmf/include" install
  quiet make -C "$work/libwmf" install-pkgconfigDATA
  sed -i -e 's/^Libs: /Libs: -L${libdir} /' -e 's/^Cflags: /Cflags: -I${includedir} /' \
    "$prefix/lib/pkgconfig/libwmf.pc"
  # The Type 1 fonts libwmf measures text with, and its font map with
  # @WMF_FONTDIR@ for the folder a program puts them in.
  mkdir -p "$prefix/share/libwmf/fonts"
  cp "$d"/fonts/*.afm "$d"/fonts/*.t1 "$d/fonts/fontmap.in" "$d/fonts/LICENSE" \
    "$prefix/share/libwmf/fonts/"
  finish libwmf
fi

static_lib() {  # NAME OUTPUT_FOLDER CFLAGS... -- FILE...
  local name=$1 out=$2 flags=() objects=()
  shift 2
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$out"
  for file in "$@"; do
    local o=$out/$(basename "$file" .c).o
    quiet $host-gcc-posix $cflags "${flags[@]}" -c "$file" -o "$o"
    objects+=("$o")
  done
  rm -f "$prefix/lib/lib$name.a"
  quiet $host-ar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

if ! done_ metafile-compat; then
  # What libuemf and libemf2svg take from a POSIX C library and Windows' has
  # not: iconv (glib's own Windows one, from its source, under names of
  # their own so as not to meet glib's copy), and open_memstream, the memory
  # stream they write their SVG and PNG into.
  d=$work/compat
  mkdir -p "$d"
  cat >"$prefix/include/iconv.h" <<'EOF'
/* iconv on Windows' code pages (glib's win_iconv), for libuemf and libemf2svg. */
#ifndef METAFILE_ICONV_H
#define METAFILE_ICONV_H
#include <stddef.h>
#define iconv_open metafile_iconv_open
#define iconv_close metafile_iconv_close
#define iconv metafile_iconv
typedef void *iconv_t;
iconv_t iconv_open(const char *tocode, const char *fromcode);
int iconv_close(iconv_t cd);
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
#endif
EOF
  cat >"$prefix/include/metafile_memstream.h" <<'EOF'
/* open_memstream for Windows: the stream is a temporary file, which fclose
   reads back into the buffer the caller is given, as the POSIX one does. */
#ifndef METAFILE_MEMSTREAM_H
#define METAFILE_MEMSTREAM_H
#include <stdio.h>
FILE *metafile_open_memstream(char **buffer, size_t *size);
int metafile_fclose(FILE *stream);
#define open_memstream metafile_open_memstream
#define fclose metafile_fclose
#endif
EOF
  cat >"$d/memstream.c" <<'EOF'
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

struct memstream {
  FILE *stream;
  char **buffer;
  size_t *size;
  struct memstream *next;
};
static struct memstream *open_streams;
static SRWLOCK lock = SRWLOCK_INIT;

FILE *metafile_open_memstream(char **buffer, size_t *size) {
  wchar_t dir[MAX_PATH + 1], path[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  if (n == 0 || n > MAX_PATH || GetTempFileNameW(dir, L"mfs", 0, path) == 0) return NULL;
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileW(path);
    return NULL;
  }
  int fd = _open_osfhandle((intptr_t)file, _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    return NULL;
  }
  FILE *stream = _fdopen(fd, "w+b");
  struct memstream *m = malloc(sizeof *m);
  if (stream == NULL || m == NULL) {
    free(m);
    if (stream != NULL) fclose(stream); else _close(fd);
    return NULL;
  }
  *buffer = NULL;
  *size = 0;
  m->stream = stream;
  m->buffer = buffer;
  m->size = size;
  AcquireSRWLockExclusive(&lock);
  m->next = open_streams;
  open_streams = m;
  ReleaseSRWLockExclusive(&lock);
  return stream;
}

int metafile_fclose(FILE *stream) {
  struct memstream *m = NULL;
  AcquireSRWLockExclusive(&lock);
  for (struct memstream **p = &open_streams; *p != NULL; p = &(*p)->next) {
    if ((*p)->stream == stream) {
      m = *p;
      *p = m->next;
      break;
    }
  }
  ReleaseSRWLockExclusive(&lock);
  if (m == NULL) return fclose(stream);
  int status = 0;
  long long length = -1;
  if (fflush(stream) == 0 && _fseeki64(stream, 0, SEEK_END) == 0) length = _ftelli64(stream);
  char *bytes = length >= 0 ? malloc((size_t)length + 1) : NULL;
  if (bytes != NULL && _fseeki64(stream, 0, SEEK_SET) == 0 &&
      fread(bytes, 1, (size_t)length, stream) == (size_t)length) {
    bytes[length] = '\0';
    *m->buffer = bytes;
    *m->size = (size_t)length;
  } else {
    free(bytes);
    status = EOF;
  }
  if (fclose(stream) != 0) status = EOF;
  free(m);
  return status;
}
EOF
  glib_src=$(srcdir glib2.0)
  static_lib metafile_compat "$d" -I"$prefix/include" -Diconv_open=metafile_iconv_open \
    -Diconv_close=metafile_iconv_close -Diconv=metafile_iconv -- \
    "$glib_src/glib/win_iconv.c" "$d/memstream.c"
  finish metafile-compat
fi

if ! done_ libuemf; then
  d=$(srcdir libuemf)
  static_lib uemf "$work/libuemf" -std=gnu99 $c99_printf -I"$d" -- "$d"/uemf.c "$d"/uemf_print.c \
    "$d"/uemf_endian.c "$d"/uemf_safe.c "$d"/uemf_utf.c "$d"/uwmf.c "$d"/uwmf_print.c \
    "$d"/uwmf_endian.c "$d"/upmf.c "$d"/upmf_print.c
  cp "$d"/*.h "$prefix/include/"
  finish libuemf
fi
if ! done_ libemf2svg; then
  d=$(srcdir libemf2svg)
  static_lib emf2svg "$work/libemf2svg" -std=gnu11 $c99_printf -I"$d/inc" \
    $(pkg-config --cflags freetype2 fontconfig libpng) -include metafile_memstream.h \
    "-DE2S_VERSION=\"1.1.0\"" -- \
    "$d"/src/lib/pmf2svg.c "$d"/src/lib/pmf2svg_print.c "$d"/src/lib/emf2svg_utils.c \
    "$d"/src/lib/emf2svg_img_utils.c "$d"/src/lib/emf2svg_clip_utils.c \
    "$d"/src/lib/emf2svg_rec_control.c "$d"/src/lib/emf2svg_rec_object_creation.c \
    "$d"/src/lib/emf2svg_rec_path.c "$d"/src/lib/emf2svg_rec_clipping.c \
    "$d"/src/lib/emf2svg_rec_drawing.c "$d"/src/lib/emf2svg_rec_bitmap.c \
    "$d"/src/lib/emf2svg_rec_object_manipulation.c "$d"/src/lib/emf2svg_rec_comment.c \
    "$d"/src/lib/emf2svg_rec_transform.c "$d"/src/lib/emf2svg_rec_state_record.c \
    "$d"/src/lib/emf2svg_print.c "$d"/src/lib/emf2svg.c
  cp "$d/inc/emf2svg.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/emf2svg.pc" <<EOF
prefix=$prefix
Name: emf2svg
Description: EMF to SVG conversion library
Version: 1.1.0
Requires.private: fontconfig freetype2 libpng
Libs: -L\${prefix}/lib -lemf2svg
Libs.private: -luemf -lmetafile_compat
Cflags: -I\${prefix}/include
EOF
  finish libemf2svg
fi

# A program compiled against these headers takes the libraries as static
# ones, not as DLLs: their .pc files say so.
for pc in glib-2.0:GLIB_STATIC_COMPILATION gobject-2.0:GOBJECT_STATIC_COMPILATION \
          gio-2.0:GIO_STATIC_COMPILATION gmodule-2.0:GMODULE_STATIC_COMPILATION \
          cairo:CAIRO_WIN32_STATIC_BUILD fribidi:FRIBIDI_LIB_STATIC libffi:FFI_STATIC_BUILD; do
  f=$prefix/lib/pkgconfig/${pc%%:*}.pc
  grep -q -- "-D${pc#*:}" "$f" || sed -i "s/^Cflags:.*/& -D${pc#*:}/" "$f"
done

# Each library's terms, as its Debian copyright file states them (the
# crates vendored in librsvg's with them), for the program's licences/.
rm -rf "$prefix/licences" && mkdir -p "$prefix/licences"
for p in "${packages[@]}"; do
  name=${p%%=*}
  cp "$(srcdir "$name")/debian/copyright" "$prefix/licences/$name.txt"
done

rm -rf "$work"
echo "$stamp" >"$prefix/stamp"
echo "Windows SVG libraries built into $prefix:"
(cd "$prefix" && find . -name '*.a' | sort)
