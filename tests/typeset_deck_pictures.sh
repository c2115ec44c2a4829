#!/usr/bin/env bash
# The picture fixture deck (tests/decks/pictures), saved by Impress as
# .pptx and .odp, converted by FOILSMITH and typeset: each picture must be
# on the pages of its slide at its own size (pdfimages), the damaged one a
# placeholder with its alternate text and the text beside it kept
# (pdftotext), and standard error must count it.
#   bash tests/typeset_deck_pictures.sh FOILSMITH DECKS_DIR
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

# The pages whose text holds $1.
pages_with() {
  local n
  n=$(pdfinfo "$work/talk.pdf" | awk '/^Pages:/ {print $2}')
  for ((p = 1; p <= n; p++)); do
    pdftotext -f "$p" -l "$p" "$work/talk.pdf" - | grep -q "$1" && echo "$p"
  done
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
echo "deck pictures typeset"
