#!/usr/bin/env bash
# The Windows program shows the pictures the Linux program shows: every
# deck of tests/decks/pictures/ converted by both, the Linux program with
# its picture module (gdk-pixbuf, librsvg, libemf2svg, libwmf); every PNG
# and JPEG the Linux program writes, the .exe writes too, under the same
# name, with the same pixels (same width, height and RGBA values, decoded
# by gdk-pixbuf), and the JPEGs and kept PNGs byte for byte; every PDF
# (an SVG, EMF or WMF drawn by librsvg, a PDF kept) byte for byte, or else
# with the same pixels at 72 dpi.
#
#   bash tests/wine_pictures.sh LINUX_BINARY FOILSMITH_EXE SAME_PIXELS_BINARY
set -euo pipefail
export LC_ALL=C.UTF-8

if [ $# -ne 3 ]; then
  echo "usage: $0 LINUX_BINARY FOILSMITH_EXE SAME_PIXELS_BINARY" >&2
  exit 2
fi
linux=$(realpath "$1")
exe=$(realpath "$2")
same_pixels=$(realpath "$3")
decks=$(cd "$(dirname "$0")/decks/pictures" && pwd)
wine_run=$(cd "$(dirname "$0")" && pwd)/wine_run.sh

export WINEPREFIX=${WINEPREFIX:-$(dirname "$exe")/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  timeout 300 wineboot -i </dev/null >/dev/null 2>&1
fi
work=$(mktemp -d)
trap 'if [ -f "$WINEPREFIX/blank-starts.log" ]; then cat "$WINEPREFIX/blank-starts.log"; rm -f "$WINEPREFIX/blank-starts.log"; fi
      timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
compared=0
converted=0
for deck in "$decks"/*.pptx "$decks"/*.odp; do
  name=$(basename "$deck")
  for side in linux exe; do
    mkdir -p "$work/$side/$name"
    cp "$deck" "$work/$side/$name/talk.${deck##*.}"
  done
  (cd "$work/linux/$name" && "$linux" -q -o talk.tex "talk.${deck##*.}" </dev/null 2>/dev/null) ||
    fail "$name: the Linux program failed"
  (cd "$work/exe/$name" && bash "$wine_run" 300 "$exe" -q -o talk.tex "talk.${deck##*.}" \
     </dev/null >/dev/null 2>&1) || fail "$name: the .exe failed"
  [ -d "$work/linux/$name/talk-media" ] || { fail "$name: no pictures written"; continue; }
  for picture in "$work/linux/$name/talk-media"/*; do
    file=$(basename "$picture")
    case $file in *.png | *.jpg | *.pdf) ;; *) continue ;; esac
    other=$work/exe/$name/talk-media/$file
    if [ ! -f "$other" ]; then
      fail "$name: $file is a placeholder from the .exe"
      continue
    fi
    # Its place in the document too.
    grep -q "talk-media/$file" "$work/exe/$name/talk.tex" || fail "$name: $file is not in the document"
    if cmp -s "$picture" "$other"; then
      compared=$((compared + 1))
      continue
    fi
    if [ "${file##*.}" = pdf ]; then
      pdftoppm -r 72 -png -singlefile "$picture" "$work/linux-page" &&
        pdftoppm -r 72 -png -singlefile "$other" "$work/exe-page" ||
        { fail "$name: $file does not render"; continue; }
      why=$("$same_pixels" "$work/linux-page.png" "$work/exe-page.png") ||
        { fail "$name: $file: $why"; continue; }
      compared=$((compared + 1))
      continue
    fi
    [ "${file##*.}" = png ] || { fail "$name: $file differs"; continue; }
    why=$("$same_pixels" "$picture" "$other") || { fail "$name: $file: $why"; continue; }
    compared=$((compared + 1))
    converted=$((converted + 1))
  done
done
# Not a test of nothing: the decks of every kind (see decks/pictures/README)
# hold a PNG, a JPEG, a GIF, a BMP and a TIFF on their first five slides,
# a WMF on the seventh and an EMF on the eighth (the .pptx names it .wmf).
for deck in "$decks"/kinds.pptx "$decks"/kinds.odp; do
  for file in slide1-1.png slide2-1.jpg slide3-1.png slide4-1.png slide5-1.png slide7-1.pdf \
              slide8-1.pdf; do
    [ -f "$work/exe/$(basename "$deck")/talk-media/$file" ] ||
      fail "$(basename "$deck"): $file not written by the .exe"
  done
done
((failures == 0)) || exit 1
echo "PASS: $compared pictures alike ($converted of them converted to PNG, compared by their pixels)"
