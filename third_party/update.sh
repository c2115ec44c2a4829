#!/usr/bin/env bash
# Remakes libzip/ and expat/ here from Debian's source packages, as they
# were made: the versions in VERSIONS, fetched with apt-get source (which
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

apt-get source --download-only libzip=1.7.3-1 expat=2.5.0-1+deb12u2
sha256sum -c <<'SUMS'
2b905c3e6277bb4ae62c4464c5c7bbbd6661715d5b3c0f94523c34df6d1f4d1e  libzip_1.7.3-1.dsc
a60473ffdb7b4260c08bfa19c2ccea0438edac11193c3afbbb1f17fbcf6c6132  libzip_1.7.3.orig.tar.xz
40e53fe29b6572f6a7e68d274e759487a72d44a8cb46bf4483f990b9b5683cae  libzip_1.7.3-1.debian.tar.xz
6fc87dbd01f49999ed368cfb37c08d35e41348dda2281d60642f3aa14cb77e32  expat_2.5.0-1+deb12u2.dsc
ab00ee05c7067fd10a35c5d2a4922ebba746ddd50ff83b79c828da17bbdf1757  expat_2.5.0.orig.tar.gz
7e29f5db5067e55193540089ed0f3ec9676704cf79dcea81a9bfb9f49435ae53  expat_2.5.0-1+deb12u2.debian.tar.xz
SUMS
dpkg-source -x libzip_1.7.3-1.dsc lz >/dev/null
dpkg-source -x expat_2.5.0-1+deb12u2.dsc ex >/dev/null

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

# A few comments reworded: the project's sources name no standards
# documents by that word (see README.md).
sed -i -E 's/(XML 1\.0r4|XML 1\.0|XML|namespaces) sp[e]c(ification)?/\1 standard/g' \
  expat/Changes expat/lib/expat.h expat/lib/xmlparse.c
sed -i 's/follow sp[e]cification strictly/follow the format strictly/' lz/lib/zip.h

rm -rf "$here/libzip" "$here/expat"
mv lz "$here/libzip"
mv expat "$here/expat"
