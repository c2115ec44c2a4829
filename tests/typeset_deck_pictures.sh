#!/usr/bin/env bash
# The picture fixture decks (tests/decks/pictures), saved by Impress as
# .pptx and .odp, converted by FOILSMITH and typeset: each picture must be
# on the pages of its slide at its own size (pdfimages), the damaged one a
# placeholder with its alternate text and the text beside it kept
# (pdftotext), and standard error must count it. The deck of every kind
# (kinds.fodp, see make_source.py) has a raster of a size of its own or a
# drawing of a colour of its own on each slide: the drawing must be drawn
# on its slide's pages (pdftoppm) and on no other.
#   bash tests/typeset_deck_pictures.sh FOILSMITH DECKS_DIR
# (FOILSMITH may be a script that starts the Windows program under wine.)
# Skipped (77) where pdflatex or poppler is missing.
set -euo pipefail
foilsmith=$1
decks=$2
for tool in pdflatex pdfimages pdftotext; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL ($format): $*" >&2; exit 1; }

# Each page's text, in $work/text-N, after each typesetting.
split_pages() {
  local n
  rm -f "$work"/text-*
  n=$(pdfinfo "$work/talk.pdf" | awk '/^Pages:/ {print $2}')
  for ((p = 1; p <= n; p++)); do
    pdftotext -f "$p" -l "$p" "$work/talk.pdf" "$work/text-$p"
  done
}

# The pages whose text holds $1.
pages_with() {
  grep -l "$1" "$work"/text-* | sed 's/.*text-//' | sort -n
  return 0
}

# A raster of WIDTH x HEIGHT on every page of the slide titled TITLE, and
# on no other.
raster_on() {
  local title=$1 size=$2 want got
  want=$(pages_with "$title" | tr '\n' ' ')
  [ -n "$want" ] || fail "no page titled $title"
  got=$(pdfimages -list "$work/talk.pdf" | awk -v s="$size" 'NR > 2 && $3 == "image" && $4 "x" $5 == s {print $1}' | sort -un | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "the $size picture of \"$title\" is on pages [$got], its slide on [$want]"
}

for format in pptx odp; do
  rm -rf "$work"/talk*
  cp "$decks/pictures/pictures.$format" "$work/talk.$format"
  (cd "$work" && "$foilsmith" -o talk.tex "talk.$format" > out.txt 2> err.txt) ||
    fail "conversion: $(cat "$work/err.txt")"
  grep -q "slide 5: 1 picture not shown" "$work/err.txt" || fail "the damaged picture is not counted"
  [ -d "$work/talk-media" ] || fail "no talk-media folder"
  (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error talk.tex > /dev/null) ||
    fail "pdflatex: $(grep -A3 '^!' "$work/talk.log" | head -8)"
  split_pages
  raster_on "A photo" 40x20
  raster_on "Cropped" 30x30
  raster_on "Beside a list" 24x16
  text=$(pdftotext "$work/talk.pdf" -)
  for line in "A broken chart of sales" "Text under the broken picture" "Left of me a picture"; do
    grep -q "$line" <<<"$text" || fail "\"$line\" is not on the page"
  done
  # The drawing: a PDF of its own (odp keeps the SVG), or the PNG Impress
  # stores for it in a .pptx.
  ls "$work/talk-media" | grep -q '^slide4-1\.\(pdf\|png\)$' || fail "no drawing on slide 4"
  # The beside-a-list picture shares its page with the list, in columns.
  grep -q '\\begin{columns}' "$work/talk.tex" || fail "the picture beside a list is not in columns"
done
# Colour $2 (RRGGBB) is drawn (a few pixels near it, at 18 pixels to the
# inch) on the pages of the slide titled $1 only.
drawn_on() {
  local title=$1 colour=$2 want got
  want=$(pages_with "$title" | tr '\n' ' ')
  [ -n "$want" ] || fail "no page titled $title"
  got=$(python3 - "$colour" "$work"/page-*.ppm <<'PY'
import sys
colour = [int(sys.argv[1][i:i + 2], 16) for i in (0, 2, 4)]
for name in sys.argv[2:]:
    with open(name, "rb") as f:
        data = f.read()
    # P6, width, height, maxval, one whitespace, then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    pixels = data[at + 1:]
    near = sum(1 for i in range(0, len(pixels) - 2, 3)
               if all(abs(pixels[i + k] - colour[k]) <= 24 for k in range(3)))
    if near >= 4:
        print(int(name.rsplit("-", 1)[1].split(".")[0]))
PY
  )
  got=$(tr '\n' ' ' <<<"$got")
  # Shown from the pause after the title: on the slide's last page at
  # least, and on no page of another slide.
  local last=${want% }
  last=${last##* }
  [[ " $got" == *" $last "* ]] || fail "the drawing of colour $colour is not on page $last (\"$title\"): [$got]"
  for page in $got; do
    [[ " $want" == *" $page "* ]] || fail "the drawing of colour $colour (\"$title\") is on page $page, its slide on [$want]"
  done
}

for format in pptx odp; do
  rm -rf "$work"/talk* "$work"/page-*
  cp "$decks/pictures/kinds.$format" "$work/talk.$format"
  (cd "$work" && "$foilsmith" -o talk.tex "talk.$format" > out.txt 2> err.txt) ||
    fail "conversion: $(cat "$work/err.txt")"
  got=$(sed -n 's/.*slide \([0-9]*\): 1 picture not shown.*/\1/p' "$work/err.txt" | tr '\n' ' ')
  [ -z "$got" ] || fail "pictures not shown on slides [$got]: $(cat "$work/err.txt")"
  (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error talk.tex > /dev/null) ||
    fail "pdflatex: $(grep -A3 '^!' "$work/talk.log" | head -8)"
  split_pages
  raster_on "A PNG picture" 41x21
  raster_on "A JPEG picture" 42x22
  raster_on "A GIF picture" 43x23
  raster_on "A BMP picture" 44x24
  raster_on "A TIFF picture" 45x25
  raster_on "A cropped picture" 46x26
  raster_on "Two side by side" 47x27
  raster_on "Two side by side" 48x28
  raster_on "A picture beside a list" 49x29
  raster_on "A picture filling the slide" 64x36
  raster_on "A picture in a group" 51x31
  raster_on "A picture with alternate text" 52x32
  pdftoppm -r 18 "$work/talk.pdf" "$work/page"
  drawn_on "A SVG picture" 20a040
  drawn_on "A WMF picture" e06010
  drawn_on "A EMF picture" 8020c0
  drawn_on "A PDF picture" 1080c0
  text=$(pdftotext "$work/talk.pdf" -)
  for line in "Words under the "{PNG,JPEG,GIF,BMP,TIFF,SVG,WMF,EMF,PDF,cropped}" picture" \
    "Words under the two pictures" "The list beside the picture" "Its second point" \
    "Words over the full picture" "Words in the group" "Words under the described picture"; do
    grep -q "$line" <<<"$text" || fail "\"$line\" is not on the page"
  done
  # What each picture became: rasters PNG (the JPEG kept), drawings PDF,
  # except those Impress keeps only as a PNG in a .pptx (SVG, PDF).
  if [ "$format" = pptx ]; then svg=png pdf=png; else svg=pdf pdf=pdf; fi
  want="slide1-1.png slide2-1.jpg slide3-1.png slide4-1.png slide5-1.png slide6-1.$svg"
  want+=" slide7-1.pdf slide8-1.pdf slide9-1.$pdf slide10-1.png slide11-1.png slide11-2.png"
  want+=" slide12-1.png slide13-1.png slide14-1.png slide15-1.png"
  got=$(ls "$work/talk-media" | sort -V | tr '\n' ' ')
  [ "$got" = "$want " ] || fail "the media folder holds [$got], not [$want]"
  # The full-slide picture fills the frame's width; the cropped one is
  # trimmed and clipped.
  grep -q 'includegraphics\[width=1\.000\\linewidth,[^]]*\]{talk-media/slide13-1.png}' "$work/talk.tex" ||
    fail "the full-slide picture does not fill the frame"
  grep -q 'clip\]{talk-media/slide10-1.png}' "$work/talk.tex" || fail "the cropped picture is not clipped"
done
echo "deck pictures typeset"
