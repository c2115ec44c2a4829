#!/usr/bin/env bash
# The formula fixture deck (tests/decks/formulas), saved by Impress as .odp
# and .pptx, converted by FOILSMITH and typeset: on the last page of each
# slide (its overlays shown) the formula's symbols must stand in the order
# that formulas.FORMAT.readings gives them, as pdftotext reads the math fonts
# (by the names of their glyphs, which the preamble completes: ∫, ∑ and the
# large brackets read as themselves). Standard error must count no formula
# written as text.
#   bash tests/typeset_deck_formulas.sh FOILSMITH DECKS_DIR
# Skipped (77) where pdflatex or poppler is missing.
set -euo pipefail
foilsmith=$1
decks=$2
for tool in pdflatex pdftotext; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL ($format): $*" >&2; failures=$((failures + 1)); }

for format in odp pptx; do
  rm -rf "$work"/talk*
  cp "$decks/formulas/formulas.$format" "$work/talk.$format"
  if ! (cd "$work" && "$foilsmith" -o talk.tex "talk.$format" > out.txt 2> err.txt); then
    fail "conversion: $(cat "$work/err.txt")"
    continue
  fi
  if grep -q "written as text" "$work/err.txt"; then
    fail "formulas written as text: $(grep "written as text" "$work/err.txt")"
  fi
  if ! (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error talk.tex > /dev/null); then
    fail "pdflatex: $(grep -A3 '^!' "$work/talk.log" | head -8)"
    continue
  fi
  # Each page's title (its first line) and its text without blanks; pages
  # end with a form feed.
  pdftotext "$work/talk.pdf" "$work/talk.txt"
  awk 'BEGIN {RS = "\f"} {
         title = $0; sub(/\n.*/, "", title)
         text = substr($0, length(title) + 1); gsub(/[ \t\n]/, "", text)
         print title "\t" text
       }' "$work/talk.txt" > "$work/pages.txt"
  checked=0
  while IFS=$'\t' read -r title reading; do
    [[ -z "$title" || "$title" == \#* ]] && continue
    # The slide's last page: the one with all its overlays.
    rest=$(awk -F'\t' -v t="$title" '$1 == t {text = $2} END {print text}' "$work/pages.txt")
    [ -n "$rest" ] || { fail "no page for \"$title\""; continue; }
    for symbol in $reading; do
      if [[ "$rest" != *"$symbol"* ]]; then
        fail "\"$title\": \"$symbol\" is missing or out of order (reading $reading)"
        break
      fi
      rest=${rest#*"$symbol"}
    done
    checked=$((checked + 1))
  done < "$decks/formulas/formulas.$format.readings"
  [ "$checked" -ge 30 ] || fail "only $checked formulas checked"
done
[ "$failures" -eq 0 ] || exit 1
echo "deck formulas typeset"
