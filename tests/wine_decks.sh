#!/usr/bin/env bash
# Decks read by the Windows program under wine, compared with the native
# program built as the Windows one is (-DFOILSMITH_PICTURE_LIBRARIES=OFF
# -DFOILSMITH_RASTER_CODECS=ON: the same raster converter, with Debian's
# builds of the same libpng, libjpeg-turbo, giflib, libtiff and zlib, so
# that its PNGs are the same bytes; PDF kept; SVG, WMF and EMF
# placeholders). tests/wine_pictures.sh holds the .exe's pictures to the
# Linux program's, pixel for pixel.
#
#   bash tests/wine_decks.sh NATIVE_BINARY FOILSMITH_EXE HOSTILE_DECK_BINARY
#
# Every deck fixture (tests/decks, its content/ and pictures/), damaged
# and refused decks made here, and the hostile decks of hostile_deck.cc go
# through both with -o; their exit statuses, standard output and standard
# error (after CR LF), documents (after CR LF, which the Windows one must
# use throughout) and picture folders (byte for byte) must be the same.
set -euo pipefail
export LC_ALL=C.UTF-8

if [ $# -ne 3 ]; then
  echo "usage: $0 NATIVE_BINARY FOILSMITH_EXE HOSTILE_DECK_BINARY" >&2
  exit 2
fi
native=$(realpath "$1")
exe=$(realpath "$2")
make_hostile=$(realpath "$3")
decks=$(cd "$(dirname "$0")/decks" && pwd)
wine_run=$(cd "$(dirname "$0")" && pwd)/wine_run.sh

export WINEPREFIX=${WINEPREFIX:-$(dirname "$exe")/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing the wine prefix $WINEPREFIX"
  timeout 300 wineboot -i </dev/null >/dev/null 2>&1
fi
timeout 60 wineserver -p </dev/null || true
work=$(mktemp -d)
trap 'if [ -f "$WINEPREFIX/blank-starts.log" ]; then cat "$WINEPREFIX/blank-starts.log"; rm -f "$WINEPREFIX/blank-starts.log"; fi
      timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# The inputs, each under the name it is converted by.
inputs=$work/inputs
mkdir -p "$inputs"
for deck in "$decks"/*.pptx "$decks"/*.odp "$decks"/content/*.pptx "$decks"/content/*.odp \
            "$decks"/pictures/*.pptx "$decks"/pictures/*.odp; do
  cp "$deck" "$inputs/$(basename "$(dirname "$deck")")-$(basename "$deck")"
done
sample=$decks/sample.pptx
size=$(stat -c %s "$sample")
: >"$inputs/empty.pptx"
printf '{\\rtf1\\ansi\n\\pard\\plain \\s1 {Title\\par}\n}\n' >"$inputs/outline.odp"
head -c $((size / 2)) "$sample" >"$inputs/truncated.pptx"
head -c $((size - 1)) "$sample" >"$inputs/cut-by-one.pptx"
# A byte changed in every 997: deflated parts that do not inflate, or
# whose checksums fail.
python3 - "$sample" "$inputs/scribbled.pptx" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
for i in range(500, len(data) - 2000, 997):
    data[i] ^= 0x5A
open(sys.argv[2], 'wb').write(data)
EOF
# Archives of other kinds: a word processor's, and a deck whose slides are
# compressed with bzip2, a method decks do not use.
python3 - "$sample" "$inputs" <<'EOF'
import sys, zipfile
sample, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(folder + '/document.pptx', 'w') as z:
    z.writestr('word/document.xml', '<w/>')
with zipfile.ZipFile(sample) as src, \
     zipfile.ZipFile(folder + '/bzip2.pptx', 'w') as z:
    for info in src.infolist():
        method = zipfile.ZIP_BZIP2 if info.filename.startswith('ppt/slides/') else zipfile.ZIP_DEFLATED
        z.writestr(info.filename, src.read(info.filename), compress_type=method)
EOF
# The pictures deck with a GIF and an SVG in place of its first two
# pictures (told by their bytes, whatever their names): the GIF converted,
# the SVG a format the Windows program does not convert, said once.
python3 - "$decks/pictures/pictures.pptx" "$decks/../pictures" "$inputs/unconverted.pptx" <<'EOF'
import sys, zipfile
deck, pictures, out = sys.argv[1:]
replaced = 0
with zipfile.ZipFile(deck) as src, zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for info in src.infolist():
        data = src.read(info.filename)
        if info.filename.startswith('ppt/media/') and replaced < 2:
            data = open(pictures + '/' + ['tiny.gif', 'drawing.svg'][replaced], 'rb').read()
            replaced += 1
        z.writestr(info.filename, data)
EOF
# The deck of every kind of picture with its raster pictures damaged:
# bytes changed in each, or each cut to two thirds, which the libraries'
# error paths (their long jumps among them) refuse alike.
python3 - "$decks/pictures/kinds.pptx" "$inputs" <<'EOF'
import random, sys, zipfile
deck, folder = sys.argv[1:]
random.seed(5)
with zipfile.ZipFile(deck) as src:
    for name, changes, cut in (('damaged-rasters', 4, False), ('cut-rasters', 0, True)):
        with zipfile.ZipFile(folder + '/' + name + '.pptx', 'w', zipfile.ZIP_DEFLATED) as z:
            for info in src.infolist():
                data = bytearray(src.read(info.filename))
                if info.filename.rsplit('.', 1)[-1] in ('png', 'jpeg', 'gif', 'bmp', 'tif'):
                    for _ in range(changes):
                        data[random.randrange(8, len(data))] = random.randrange(256)
                    if cut:
                        data = data[:len(data) * 2 // 3]
                z.writestr(info.filename, bytes(data))
EOF
for kind in deep pages repeated casefold bullets breaks runs carets styles cells grid casefold-ok; do
  case $kind in
    pages | styles | cells | grid) name=hostile-$kind.odp ;;
    *) name=hostile-$kind.pptx ;;
  esac
  "$make_hostile" "$kind" "$inputs/$name"
done

# Runs one binary on one input in a folder of its own: "talk" and the
# input's extension, so that both write the same names.
run() {
  local folder=$1 input=$2
  shift 2
  mkdir -p "$folder"
  cp "$input" "$folder/talk.${input##*.}"
  local status=0
  (cd "$folder" && "$@" -o talk.tex "talk.${input##*.}" </dev/null >stdout 2>stderr) || status=$?
  echo "$status" >"$folder/status"
}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
checked=0
for input in "$inputs"/*; do
  name=$(basename "$input")
  run "$work/native/$name" "$input" "$native"
  run "$work/exe/$name" "$input" bash "$wine_run" 300 "$exe"
  a=$work/native/$name
  b=$work/exe/$name
  [ "$(cat "$a/status")" = "$(cat "$b/status")" ] ||
    fail "$name: exit status $(cat "$b/status"), natively $(cat "$a/status"): $(head -c 500 "$b/stderr")"
  for stream in stdout stderr; do
    sed 's/\r$//' "$b/$stream" | cmp -s - "$a/$stream" ||
      fail "$name: $stream differs: $(sed 's/\r$//' "$b/$stream" | diff "$a/$stream" - | head -5)"
  done
  if [ -f "$a/talk.tex" ] || [ -f "$b/talk.tex" ]; then
    if [ ! -f "$a/talk.tex" ] || [ ! -f "$b/talk.tex" ]; then
      fail "$name: the document is written by one program only"
    else
      lines=$(wc -l <"$b/talk.tex")
      crlf=$(grep -c $'\r$' "$b/talk.tex" || true)
      [ "$lines" = "$crlf" ] || fail "$name: $((lines - crlf)) lines of the document end without CR"
      sed 's/\r$//' "$b/talk.tex" | cmp -s - "$a/talk.tex" ||
        fail "$name: the documents differ: $(sed 's/\r$//' "$b/talk.tex" | diff "$a/talk.tex" - | head -5)"
    fi
  fi
  if [ -e "$a/talk-media" ] || [ -e "$b/talk-media" ]; then
    diff -r "$a/talk-media" "$b/talk-media" >/dev/null || fail "$name: the picture folders differ"
  fi
  checked=$((checked + 1))
done
# Not a test of nothing: the fixtures' pictures were written.
pictures=$(find "$work/exe" -path '*talk-media/*' -type f | wc -l)
((pictures > 0)) || fail "no pictures written"
((failures == 0)) || exit 1
echo "PASS: $checked decks alike, $pictures pictures"
