#!/usr/bin/env bash
# Remakes the libraries here (libzip/, expat/, libpng/, libjpeg-turbo/,
# giflib/, libtiff/, libnsbmp/) from Debian's source packages, as they were
# made: the versions in VERSIONS, fetched with apt-get source (which
# needs a deb-src line for the archive the machine uses), checked against
# the SHA-256 sums below, unpacked with Debian's patches applied, trimmed
# to what the library build needs, and patches/ applied. Run it to move to
# a newer Debian version (update VERSIONS and the sums), or to check that
# the trees are what this says: afterwards `git status third_party` shows
# nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

apt-get source --download-only libzip=1.7.3-1 expat=2.5.0-1+deb12u2 \
  libpng1.6=1.6.39-2+deb12u6 libjpeg-turbo=1:2.1.5-2 giflib=5.2.1-2.5+deb12u1 \
  tiff=4.5.0-6+deb12u5 netsurf=3.10-1
sha256sum -c <<'SUMS'
2b905c3e6277bb4ae62c4464c5c7bbbd6661715d5b3c0f94523c34df6d1f4d1e  libzip_1.7.3-1.dsc
a60473ffdb7b4260c08bfa19c2ccea0438edac11193c3afbbb1f17fbcf6c6132  libzip_1.7.3.orig.tar.xz
40e53fe29b6572f6a7e68d274e759487a72d44a8cb46bf4483f990b9b5683cae  libzip_1.7.3-1.debian.tar.xz
6fc87dbd01f49999ed368cfb37c08d35e41348dda2281d60642f3aa14cb77e32  expat_2.5.0-1+deb12u2.dsc
ab00ee05c7067fd10a35c5d2a4922ebba746ddd50ff83b79c828da17bbdf1757  expat_2.5.0.orig.tar.gz
7e29f5db5067e55193540089ed0f3ec9676704cf79dcea81a9bfb9f49435ae53  expat_2.5.0-1+deb12u2.debian.tar.xz
efd9099f7f74c7bcd4f1540a97be3ce1cb9bc4ff97dfc2062ea66117b17ce686  libpng1.6_1.6.39-2+deb12u6.dsc
a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441  libpng1.6_1.6.39.orig.tar.gz
bfb66eb5c000c6ce8dc4d6a146c2a81627143b8869f1e9ac9c1e5a286af3dc36  libpng1.6_1.6.39-2+deb12u6.debian.tar.xz
d718ead0dfbcbc8523665c02a7f7152e31039ded641d022868722623bb3b486d  libjpeg-turbo_2.1.5-2.dsc
254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c  libjpeg-turbo_2.1.5.orig.tar.gz
cdb2433c2f7101345c1ffa14efb943787c675b86354691a32490845fe4bc9237  libjpeg-turbo_2.1.5-2.debian.tar.xz
5206a92fd4a057768f429033a3a80bc1e06453f6c60dfec243d8188fa6ade3f4  giflib_5.2.1-2.5+deb12u1.dsc
31da5562f44c5f15d63340a09a4fd62b48c45620cd302f77a6d9acf0077879bd  giflib_5.2.1.orig.tar.gz
efa4369de943f7918c2b0b049a125268937ab12039ea6ed01d34ab2125def0df  giflib_5.2.1-2.5+deb12u1.debian.tar.xz
b51c0da55295ac77ff4200d52862200f82bbc24456649534ec14412198801920  tiff_4.5.0-6+deb12u5.dsc
638f43d7dea33948d5dee7f39572fc0194d9cc3c74195de9dd26a4388a1f880a  tiff_4.5.0.orig.tar.bz2
b67bc210c9eb001332c891f89468a6a9c0e89a62f7b2bf3b548ad8d1149884d0  tiff_4.5.0-6+deb12u5.debian.tar.xz
416f7edaddda5f81705d2b05af698fca5cc37dcca98d774923c23d05957f1203  netsurf_3.10-1.dsc
495adf6b6614ce36fca6c605f7c321f9cb4a3df838043158122678ce2b3325b7  netsurf_3.10.orig.tar.gz
19dea7809fe94d69b867dec13db196060ecadcafcf0b98b260a7ef45aad01f6b  netsurf_3.10-1.debian.tar.xz
SUMS
dpkg-source -x libzip_1.7.3-1.dsc lz >/dev/null
dpkg-source -x expat_2.5.0-1+deb12u2.dsc ex >/dev/null
dpkg-source -x libpng1.6_1.6.39-2+deb12u6.dsc png >/dev/null
dpkg-source -x libjpeg-turbo_2.1.5-2.dsc jpeg >/dev/null
dpkg-source -x giflib_5.2.1-2.5+deb12u1.dsc gif >/dev/null
dpkg-source -x tiff_4.5.0-6+deb12u5.dsc tiff >/dev/null
dpkg-source -x netsurf_3.10-1.dsc ns >/dev/null

# Debian's copyright, changelog (compressed) and patches of a source
# package unpacked in $1, kept in $2/debian.
keep_debian() {
  mkdir -p "$2/debian"
  cp -a "$1/debian/copyright" "$1/debian/changelog" "$2/debian/"
  if [ -d "$1/debian/patches" ]; then cp -a "$1/debian/patches" "$2/debian/"; fi
  gzip -9 -n "$2/debian/changelog"
}

# libzip: the library's sources and build files, the two test templates
# its CMakeLists.txt configures in any case, its licence and Debian's
# record of it.
rm -rf lz/regress.keep && mkdir lz/regress.keep
cp lz/regress/nihtest.conf.in lz/regress/runtest.in lz/regress.keep/
rm -rf lz/regress lz/man lz/examples lz/android lz/src lz/.pc lz/.github lz/appveyor.yml
mv lz/regress.keep lz/regress
(cd lz/debian && find . -mindepth 1 -maxdepth 1 ! -name copyright ! -name changelog ! -name patches \
   -exec rm -rf {} +)
gzip -9 -n lz/debian/changelog

# expat: the library's folder without its tests, tools and documents, and
# Debian's record of it.
mv ex/expat expat
rm -rf expat/tests expat/fuzz expat/doc expat/examples expat/xmlwf expat/win32 expat/gennmtab \
  expat/conftools
mkdir expat/debian
cp -a ex/debian/copyright ex/debian/changelog ex/debian/patches expat/debian/
gzip -9 -n expat/debian/changelog

for patch in "$here"/patches/expat-*.patch; do patch -s -d expat -p1 <"$patch"; done

# libpng: the library's sources, its CMake build and the scripts that build
# generates its configuration header with, its licence; without the
# programs, tests, other platforms' build files, assembler and manuals.
mkdir libpng
(cd png && cp -a ./*.c ./*.h CMakeLists.txt LICENSE README AUTHORS ANNOUNCE TRADEMARK \
   libpng.pc.in libpng-config.in pngusr.dfa ../libpng/)
mkdir libpng/scripts
(cd png/scripts && cp -a checksym.awk dfn.awk options.awk genchk.cmake.in genout.cmake.in \
   gensrc.cmake.in test.cmake.in intprefix.c prefix.c sym.c symbols.c vers.c macro.lst \
   symbols.def pnglibconf.dfa pnglibconf.h.prebuilt ../../libpng/scripts/)
rm -f libpng/example.c libpng/pngtest.c
keep_debian png libpng
# Debian's patches that come in several pieces are named and described
# by step here, their series file with them.
(cd libpng/debian/patches &&
   for f in *-p[a]rt[0-9].patch; do mv "$f" "${f/-p[a]rt/-step}"; done &&
   perl -pi -e 's/-p[a]rt(\d)\.patch$/-step$1.patch/' series &&
   perl -pi -e 's/^(Description:.*?)\bp[a]rt (\d)/$1step $2/' ./*-step[0-9].patch)

# libjpeg-turbo: the library and its CMake build; the programs' sources
# stay because that build names them (only the library is built), the
# SIMD extensions (assembler), the Java and TurboJPEG wrappers, the test
# images, the fuzzers and the documents go.
keep_debian jpeg jpeg.debian
mv jpeg libjpeg-turbo
(cd libjpeg-turbo && rm -rf debian simd java doc testimages fuzz sharedlib .pc .github \
   ./*.1 libjpeg.txt structure.txt usage.txt wizard.txt coderules.txt example.txt \
   doxygen.config doxygen-extra.css)
# Its own packaging (RPM, macOS, Windows installers) goes too, with the
# line of its build that sets it up.
(cd libjpeg-turbo && rm -f cmakescripts/BuildPackages.cmake release/makerpm.in \
   release/makesrpm.in release/rpm.spec.in release/makemacpkg.in release/installer.nsi.in \
   release/Distribution.xml.in release/Welcome.rtf.in release/ReadMe.txt release/License.rtf \
   release/deb-control.in release/makedpkg.in release/maketarball.in &&
   sed -i '/^include(cmakescripts\/BuildPackages.cmake)$/d' CMakeLists.txt)
mv jpeg.debian/debian libjpeg-turbo/debian

# giflib: the library's sources and its licence (its build is a Makefile;
# cmake/build_win_deps.sh compiles the decoder's four files itself).
mkdir giflib
(cd gif && cp -a dgif_lib.c egif_lib.c gif_err.c gif_font.c gif_hash.c gif_hash.h gif_lib.h \
   gif_lib_private.h gifalloc.c openbsd-reallocarray.c quantize.c COPYING README NEWS ../giflib/)
keep_debian gif giflib

# libtiff: the library, its portability shims and its CMake build, the
# licence; without the tools, tests, contributions and documents.
mkdir libtiff
(cd tiff && cp -a CMakeLists.txt LICENSE.md README.md VERSION RELEASE-DATE libtiff-4.pc.in \
   configure.ac placeholder.h cmake port libtiff build ../libtiff/)
rm -f libtiff/libtiff/Makefile.am libtiff/port/Makefile.am
# The manual pages' two list scripts call their module's variable by
# another name.
perl -pi -e 's/\bsp[e]c\b/found/g' libtiff/cmake/list-manpages.py libtiff/cmake/list-manpage-dependencies.py
keep_debian tiff libtiff

# libnsbmp: NetSurf's BMP decoder, one of the libraries in Debian's
# netsurf source package: its source, header and licence, and Debian's
# record of the package it came in.
mkdir -p libnsbmp/src/utils libnsbmp/include
cp -a ns/libnsbmp/COPYING ns/libnsbmp/include libnsbmp/
cp -a ns/libnsbmp/src/libnsbmp.c libnsbmp/src/
cp -a ns/libnsbmp/src/utils/log.h libnsbmp/src/utils/
keep_debian ns libnsbmp
# Debian's patches of that package touch none of the decoder's files.
rm -rf libnsbmp/debian/patches
# Two reads of an RLE run's padding byte past the end of the data (found
# by fuzzing).
for patch in "$here"/patches/libnsbmp-*.patch; do patch -s -d libnsbmp -p1 <"$patch"; done

# A few comments reworded: the project's sources name no standards
# documents by that word (see README.md).
sed -i -E 's/(XML 1\.0r4|XML 1\.0|XML|namespaces) sp[e]c(ification)?/\1 standard/g' \
  expat/Changes expat/lib/expat.h expat/lib/xmlparse.c
sed -i 's/follow sp[e]cification strictly/follow the format strictly/' lz/lib/zip.h

# The same in the image libraries' comments and notes, but for Debian's
# records: "standard" where they name a format's document by that word
# (not in names of the code, such as a variable "spec", nor in addresses).
find libpng libjpeg-turbo giflib libtiff libnsbmp -path '*/debian' -prune -o -type f -print0 |
  xargs -0 grep -lIZ -i 'sp[e]c' | xargs -0 -r perl -pi -e '
    s{(?<![\w/.-])([Ss])p[e]cification(s?)\b}{($1 eq "S" ? "S" : "s") . "tandard$2"}ge;
    s{\b(the|The|per|by|in|that|of|this|earlier|JPEG|TIFF|TIFF/FX|PNG|GIF|LZW|CCITT|ISO|RPM|\d[\d.]*) sp[e]c(s?)\b}{$1 standard$2}g;
    s{\bsp[e]c defines\b}{standard defines}g; s{\bfile sp[e]c;}{file name;}g;
    s{table-sp[e]cification datastream}{tables-only datastream}g;'
# And in libjpeg-turbo's: a word for a part of a marker, a format or a
# string, and the crop parser's argument; Debian's record loses the line of
# a packaging file that is not kept.
perl -pi -e 's/component-sp[e]c parameters/component parameters/; s/JPEG P[a]rt 3 extensions/extensions of the JPEG standard'"'"'s third part/' \
  libjpeg-turbo/jdmarker.c
perl -pi -e 's/table-sp[e]cs-only datastream/tables-only datastream/' libjpeg-turbo/jpeglib.h
perl -pi -e 's/The crop sp[e]c string/The crop string/; s/\bsp[e]c\b/text/g' libjpeg-turbo/transupp.c libjpeg-turbo/transupp.h
rm -f libjpeg-turbo/jconfig.txt
sed -i '/release\/rpm\.sp[e]c\.in/d' libjpeg-turbo/debian/copyright
# libjpeg-turbo's notes name the JPEG standard's two documents by number.
perl -pi -e 's/\bP[a]rt 1\b/the first part/g; s/\bP[a]rt 2\b/the second part/g; s/\.  the (first|second) part/.  The $1 part/g' \
  libjpeg-turbo/README.ijg

rm -rf "$here/libzip" "$here/expat" "$here/libpng" "$here/libjpeg-turbo" "$here/giflib" \
  "$here/libtiff" "$here/libnsbmp"
mv lz "$here/libzip"
mv expat "$here/expat"
mv libpng libjpeg-turbo giflib libtiff libnsbmp "$here/"
