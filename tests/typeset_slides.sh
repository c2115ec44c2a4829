#!/usr/bin/env bash
# Typesets a deck built from the slide model (written by slide_sheet),
# with Beamer's notes shown, and reads it back: every kind of text is on
# the page (lists with their numbers, plain lines, columns side by side,
# table cells in their rows, notes, links), the links lead where they
# should and nowhere else, and the named sections are the outline's.
#
# Usage: typeset_slides.sh SLIDE_SHEET_BINARY [rows]
# "rows" typesets the deck whose table spans rows, which needs multirow.
# Exit status: 0 passed, 1 failed, 77 skipped because TeX or poppler is
# missing (a failure when CI=true, where .ci/run installs them).
set -euo pipefail
export LC_ALL=C.UTF-8

sheet=$(realpath "$1")
variant=${2:-}
name=slides${variant:+-$variant}

fail() {
  echo "FAIL ($name): $*" >&2
  exit 1
}
skip() {
  [ "${CI:-}" = true ] && fail "$* (CI must install it)"
  echo "SKIPPED ($name): $*; the typesetting tests need it"
  exit 77
}
for need in pdflatex:texlive-latex-base pdftotext:poppler-utils pdfinfo:poppler-utils; do
  command -v "${need%%:*}" >/dev/null || skip "${need%%:*} not found (Debian package ${need#*:})"
done
needs=(beamer.cls:texlive-latex-recommended)
[ "$variant" = rows ] && needs+=(multirow.sty:texlive-latex-extra)
for need in "${needs[@]}"; do
  [ -n "$(kpsewhich "${need%%:*}")" ] ||
    skip "LaTeX cannot find ${need%%:*} (Debian package ${need#*:})"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$sheet" $variant >deck.tex 2>/dev/null || fail "slide_sheet failed"
# Notes typeset beside their slides' pages.
perl -i -pe 's/^/\\setbeameroption{show notes}\n/ if $. == 2' deck.tex
for run in 1 2; do
  timeout 120 pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape deck.tex \
    </dev/null >/dev/null 2>&1 || fail "pdflatex run $run: $(grep -m1 -A2 '^! ' deck.log || true)"
done

text=$(pdftotext -layout -enc UTF-8 deck.pdf - | tr -d '[:space:]')
for word in ListsTitle BulletOne 'c)AlphaThird' 'd)AlphaFourth' 'B.DeepSecond' BulletTwo '(ii)RomanSecond' \
            UnmarkedInside PlainLine SecondLine NoteSpoken NoteBullet ColumnsTitle AcrossTop \
            LeftWord RightWord TableTitle HeadOne HeadSpan CellTall CellB CellC CellCsecond \
            CellD CellE '[Opening]' SeeExampleLink OddHostileLink RunRefusedLink BackSlideLink GoneHiddenLink; do
  [[ $text == *"$word"* ]] || fail "not on the page: $word"
done
[[ $text =~ PageField[0-9]+ ]] || fail "the slide-number field shows no number"
[ "$variant" = rows ] || [[ $text == *'[CellLow]'* ]] || fail "not on the page: [CellLow]"

# Laid out: the columns side by side, left first; a table row on a line.
layout=$(pdftotext -layout -enc UTF-8 deck.pdf -)
grep -q 'LeftWord  *RightWord' <<<"$layout" || fail "the columns are not side by side"
grep -q 'HeadOne  *HeadSpan' <<<"$layout" || fail "the header row is not one line"
if [ "$variant" = rows ]; then
  # The cell spanning two rows stands centred across them: below the first
  # row's top line and above the second row.
  at() { grep -n "$1" <<<"$layout" | head -1 | cut -d: -f1; }
  tall=$(at CellTall)
  first=$(at 'CellB  *CellC')
  second=$(at 'CellD  *CellE')
  [ -n "$tall" ] && [ -n "$first" ] && [ -n "$second" ] && ((first <= tall && tall <= second)) ||
    fail "the cell spanning rows does not stand across them"
else
  grep -q 'CellTall  *CellB  *CellC' <<<"$layout" || fail "a table row is not one line"
fi

# The links' targets: the pages' URLs encoded, no other scheme.
urls=$(pdfinfo -url deck.pdf | awk 'NR > 1 { print $3 }' | sort -u)
grep -qxF 'http://example.org/a%20b?q=1&r=%41#top' <<<"$urls" || fail "URL missing: $urls"
grep -qxF 'http://x/%7D%5Cinput%7B/etc/passwd%7D' <<<"$urls" || fail "URL missing: $urls"
(($(wc -l <<<"$urls") == 2)) || fail "links to other places: $urls"
! grep -q 'warning (dest)' deck.log || fail "a link leads to no target: $(grep -m1 'warning (dest)' deck.log)"

# The named sections are the outline's, and only they.
sections=$(perl -ne 'print "$1\n" if /^\\beamer\@sectionintoc \{\d+\}\{(.*)\}(\{\d+\}){3}$/' deck.toc)
[ "$sections" = $'OpeningPart\nSecond \\& Last' ] || fail "sections: $sections"
echo "PASS ($name)"
