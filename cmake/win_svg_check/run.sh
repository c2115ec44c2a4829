#!/usr/bin/env bash
# Checks a prefix built by cmake/build_win_svg_deps.sh: svg2pdf.c, linked
# statically against it, renders drawing.svg under wine as the same program
# linked against the system's librsvg does on Linux (both pages rendered with
# pdftoppm and compared), and imports only Windows' own DLLs.
#
#   bash cmake/win_svg_check/run.sh PREFIX
#
# Needs wine, poppler-utils, and librsvg2-dev for the Linux side.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cc -O2 "$here/svg2pdf.c" -o "$out/svg2pdf" $(pkg-config --cflags --libs librsvg-2.0 cairo-pdf)
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig PKG_CONFIG_PATH= \
  sh -c 'x86_64-w64-mingw32-g++-posix -static -O2 -x c "$1" -x none -o "$2" \
           $(pkg-config --cflags --static --libs librsvg-2.0 cairo-pdf)' _ \
  "$here/svg2pdf.c" "$out/svg2pdf.exe"

# Windows' own DLLs only (the system's, not a library's).
allowed='^(advapi32|bcrypt|dnsapi|dwrite|gdi32|iphlpapi|kernel32|msimg32|msvcrt|ntdll|ole32|oleaut32|shell32|shlwapi|user32|userenv|usp10|winmm|ws2_32)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$out/svg2pdf.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
echo "svg2pdf.exe imports:" $imports
for dll in $imports; do
  [[ $dll =~ $allowed ]] || { echo "$0: svg2pdf.exe imports $dll" >&2; exit 1; }
done

"$out/svg2pdf" "$here/drawing.svg" "$out/linux.pdf"
WINEDEBUG=-all wine "$out/svg2pdf.exe" "$here/drawing.svg" "$out/wine.pdf"
pdftoppm -r 96 -singlefile "$out/linux.pdf" "$out/linux"
pdftoppm -r 96 -singlefile "$out/wine.pdf" "$out/wine"
python3 "$here/compare.py" "$out/linux.ppm" "$out/wine.ppm"
