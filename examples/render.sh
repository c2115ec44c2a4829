#!/usr/bin/env bash
# Regenerates the example: converts lecture.rtf into lectureB.tex with the
# foilsmith binary, typesets the deck with pdflatex, and renders three of
# its slides side by side, each with all its bullets uncovered, into
# lecture.png for the README.
#
# Usage: examples/render.sh [FOILSMITH_BINARY]   (default: build/foilsmith)
#        examples/render.sh --check FOILSMITH_BINARY
# --check only converts, and fails if lectureB.tex is not what the binary
# writes now. Rendering needs pdflatex with Beamer (Debian packages
# texlive-latex-recommended and texlive-pictures) and pdftoppm and pdftotext
# (poppler-utils).
set -euo pipefail
export LC_ALL=C.UTF-8

here=$(cd "$(dirname "$0")" && pwd)
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
exe=$(realpath "${1:-$here/../build/foilsmith}")

# The frame titles of the slides in the picture, as they typeset.
slides=("β decay" "γ rays" "Safety")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/lecture.rtf" "$work/"
cd "$work"

echo lecture.rtf | "$exe" >console.txt || {
  cat console.txt
  echo "render.sh: foilsmith failed" >&2
  exit 1
}
if $check; then
  cmp lectureB.tex "$here/lectureB.tex" ||
    { echo "examples/lectureB.tex is out of date: run examples/render.sh" >&2; exit 1; }
  exit 0
fi
cat console.txt

typeset() {
  timeout 120 pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape "$1" \
    </dev/null >/dev/null || {
    grep -m1 -A3 '^! ' "${1%.tex}.log" >&2 || true
    echo "render.sh: pdflatex failed on $1" >&2
    exit 1
  }
}
typeset lectureB.tex
typeset lectureB.tex

# A frame's last page is the one with all its bullets uncovered.
pages=$(pdfinfo lectureB.pdf | awk '$1 == "Pages:" { print $2 }')
last_page_of() {
  local page found=
  for ((page = 1; page <= pages; page++)); do
    pdftotext -f "$page" -l "$page" -enc UTF-8 lectureB.pdf - | tr -d '\f' |
      grep -qxF "$1" && found=$page
  done
  [ -n "$found" ] || { echo "render.sh: no slide titled $1" >&2; exit 1; }
  echo "$found"
}

# Beamer's slides are 128 mm by 96 mm; place them in a row on one page.
row=
for title in "${slides[@]}"; do
  page=$(last_page_of "$title")
  row+="${row:+\hfill}\fbox{\includegraphics[page=$page]{lectureB.pdf}}"
done
cat >row.tex <<EOF
\documentclass{article}
\usepackage[paperwidth=404mm,paperheight=108mm,margin=4mm]{geometry}
\usepackage{graphicx}
\pagestyle{empty}\setlength{\fboxsep}{0pt}\setlength{\parindent}{0pt}
\begin{document}
$row
\end{document}
EOF
typeset row.tex
pdftoppm -png -r 100 -singlefile row.pdf lecture

cp lectureB.tex lecture.png "$here/"
echo "Wrote examples/lectureB.tex and examples/lecture.png"
