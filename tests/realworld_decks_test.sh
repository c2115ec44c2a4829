#!/usr/bin/env bash
# Converts the decks in ../shared/realworld-decks (written by other
# programs; read from there, never copied into the project) and checks
# each against what its slides hold: the frame titles, in order, are the
# slides' titles (an empty one for a slide without a title), and the
# document typesets. The damaged decks there are refused with exit status
# 1 and no output. Every other deck there is typeset as a handout (each
# frame one page, all of it shown), every picture it includes must be in
# its media folder, and every word of it must lie on its page
# (words_on_page.sh). Skipped (77) where the folder, TeX or poppler
# is missing (a failure when CI=true, but for the folder).
#
# Usage: realworld_decks_test.sh FOILSMITH_BINARY DECKS_FOLDER
set -euo pipefail
export LC_ALL=C.UTF-8

here=$(dirname "$(realpath "$0")")
exe=$(realpath "$1")
folder=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}

[ -d "$folder" ] || skip "no folder $folder"
for need in pdflatex pdftotext; do
  if ! command -v "$need" >/dev/null; then
    [ "${CI:-}" = true ] && fail "$need not found (CI must install it)"
    skip "$need not found"
  fi
done

# The slides' titles of each deck, one per slide, in presentation order,
# as a presentation program shows them; "-" for a slide without a title.
declare -A titles=(
  [pptxlib-ph-inherit-props.pptx]="Title Text|-"
  [pptxlib-ph-populated-placeholders.pptx]="-|-|-|-|Title Text|-|-|-|-"
  [pptxlib-prs-notes.pptx]="-"
  [pptxlib-shp-shapes.pptx]="shapes[0]|-"
  [pptxlib-tbl-cell.pptx]="-|-|-"
  [pptxlib-test.pptx]="Presentation Title Text"
  [pptxlib-test_slides.pptx]="-"
  [pptxlib-txt-font-props.pptx]="-|-|-|-|-"
  [pptxlib-txt-paragraph-spacing.pptx]="-|-|-"
  [pptxlib-txt-text.pptx]="-|-"
)
# The slides' shape of decks made at 16:9 and at 4:3, as the class line
# gives it.
declare -A shapes=(
  [tika-testPPT_groups.pptx]="[aspectratio=169]"
  [shc-001.pptx]="[aspectratio=169]"
  [tika-LibreOfficeImpress_odp_1.3.odp]="[aspectratio=169]"
  [oxsdk-typical.pptx]=""
  [odftk-Presentation1.odp]=""
)
# Decks damaged on purpose, found by fuzzing another program.
damaged=(
  poi-clusterfuzz-testcase-minimized-POIFuzzer-5205835528404992.pptx
  poi-clusterfuzz-testcase-minimized-POIXSLFFuzzer-5463285576892416.pptx
  poi-clusterfuzz-testcase-minimized-POIXSLFFuzzer-5471515212382208.pptx
  poi-clusterfuzz-testcase-minimized-POIXSLFFuzzer-6254434927378432.pptx
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
squeeze() { tr -d '[:space:]'; }
checked=0
pictures=0

for deck in "${!titles[@]}"; do
  input=$folder/$deck
  [ -f "$input" ] || fail "$deck is missing from $folder"
  tex=$work/${deck%.pptx}.tex
  console=$("$exe" -o "$tex" "$input") || fail "$deck: foilsmith exited with status $?"
  # A slide without a title shows as "Slide: N " and reads back as "".
  got=$(printf '%s\n' "$console" | grep '^Slide: ' | sed 's/^Slide: [0-9]* \{0,1\}//' |
        sed 's/^$/-/' | paste -sd'|')
  [ "$got" = "${titles[$deck]}" ] || fail "$deck: frame titles '$got', slides' titles '${titles[$deck]}'"
  (cd "$work" && timeout 120 pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape \
    "$tex" </dev/null >/dev/null 2>&1) || fail "$deck: pdflatex: $(grep -m1 '^! ' "${tex%.tex}.log")"
  pdf_text=$(pdftotext -enc UTF-8 "${tex%.tex}.pdf" - | squeeze)
  IFS='|' read -r -a expected <<<"${titles[$deck]}"
  rest=$pdf_text
  for title in "${expected[@]}"; do
    [ "$title" = - ] && continue
    key=$(printf '%s' "$title" | squeeze)
    [[ $rest == *"$key"* ]] || fail "$deck: title not typeset in order: $title"
    rest=${rest#*"$key"}
  done
  checked=$((checked + 1))
done

for deck in "${!shapes[@]}"; do
  input=$folder/$deck
  [ -f "$input" ] || fail "$deck is missing from $folder"
  first=$("$exe" -q -o - "$input" 2>/dev/null | sed -n 1p)
  [ "$first" = "\\documentclass${shapes[$deck]}{beamer} %Converted by Foilsmith" ] ||
    fail "$deck: class line $first"
  checked=$((checked + 1))
done

for deck in "${damaged[@]}"; do
  input=$folder/$deck
  [ -f "$input" ] || fail "$deck is missing from $folder"
  status=0
  message=$("$exe" -q -o "$work/damaged.tex" "$input" 2>&1) || status=$?
  ((status == 1)) || fail "$deck: exit status $status, expected 1"
  [[ $message == "foilsmith: Damaged deck: $input ("* ]] || fail "$deck: message: $message"
  [ ! -e "$work/damaged.tex" ] || fail "$deck: an output was written"
  checked=$((checked + 1))
done
# Every word of every deck on its page. Page objects uncompressed, for
# words_on_page.sh to read their boxes.
for input in "$folder"/*.pptx "$folder"/*.odp; do
  deck=$(basename "$input")
  [[ " ${damaged[*]} " == *" $deck "* ]] && continue
  tex=$work/page-check.tex
  rm -rf "$work"/page-check.* "$work"/page-check-media
  "$exe" -q --handout -o "$tex" "$input" 2>/dev/null || fail "$deck: foilsmith exited with status $?"
  # Every picture the document includes is in the media folder beside it.
  included=$(grep -o '{page-check-media/[^}]*}' "$tex" | tr -d '{}' | sort -u || true)
  for file in $included; do
    [ -f "$work/$file" ] || fail "$deck: $file is included but not in the media folder"
    pictures=$((pictures + 1))
  done
  (cd "$work" && timeout 120 pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape \
    '\pdfobjcompresslevel=0\input{page-check.tex}' </dev/null >/dev/null 2>&1) ||
    fail "$deck: pdflatex: $(grep -m1 '^! ' "$work/page-check.log")"
  outside=$(bash "$here/words_on_page.sh" "$work/page-check.pdf") ||
    fail "$deck: words off the page: $(printf '%s\n' "$outside" | head -5)"
  checked=$((checked + 1))
done
echo "PASS: $checked decks, $pictures pictures included"
