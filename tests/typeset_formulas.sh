#!/usr/bin/env bash
# Typesets a deck of formulas: converts it with the foilsmith binary, runs
# pdflatex on the result and checks, through pdftotext, that the formulas'
# symbols read back in order. FIXTURE.order beside the deck holds one
# stretch of text a line (blanks removed, as pdftotext places them by the
# distance between glyphs), each to be found after the one before it;
# lines that begin with "#" are comments. No formula may be reported as
# written as text, and the preamble must load amsmath and amssymb.
#
# Usage: typeset_formulas.sh FOILSMITH_BINARY FIXTURE.pptx|FIXTURE.odp
# Exit status: 0 passed, 1 failed, 77 skipped because TeX or poppler is
# missing (a failure when CI=true).
set -euo pipefail
export LC_ALL=C.UTF-8

exe=$(realpath "$1")
fixture=$(realpath "$2")
name=$(basename "$fixture")
order=${fixture%.*}.order

fail() {
  echo "FAIL ($name): $*" >&2
  exit 1
}
skip() {
  [ "${CI:-}" = true ] && fail "$* (CI must install it)"
  echo "SKIPPED ($name): $*; the typesetting tests need it"
  exit 77
}
for need in pdflatex:texlive-latex-base pdftotext:poppler-utils kpsewhich:texlive-binaries; do
  command -v "${need%%:*}" >/dev/null || skip "${need%%:*} not found (Debian package ${need#*:})"
done
for need in beamer.cls:texlive-latex-recommended amssymb.sty:texlive-base \
            amsmath.sty:texlive-latex-base; do
  [ -n "$(kpsewhich "${need%%:*}")" ] ||
    skip "LaTeX cannot find ${need%%:*} (Debian package ${need#*:})"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixture" "$work/"
cd "$work"
"$exe" "$name" >console 2>errors || fail "foilsmith exited with status $?: $(cat errors)"
! grep -q "written as text" errors || fail "formulas reported as text: $(cat errors)"
tex=$(ls -- *B.tex)
grep -qx '\\usepackage{amsmath}' "$tex" || fail "no amsmath in the preamble"
grep -qx '\\usepackage{amssymb}' "$tex" || fail "no amssymb in the preamble"
for run in 1 2; do
  timeout 120 pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape "$tex" \
    >/dev/null 2>&1 || fail "pdflatex run $run: $(grep -m1 -A2 '^!' "${tex%.tex}.log")"
done
text=$(pdftotext -enc UTF-8 "${tex%.tex}.pdf" - | tr -d ' \t\n\f')
rest=$text
while IFS= read -r line; do
  case $line in '' | '#'*) continue ;; esac
  [[ $rest == *"$line"* ]] || fail "\"$line\" not found in order; the pages read: $text"
  rest=${rest#*"$line"}
done <"$order"
echo "PASS ($name)"
