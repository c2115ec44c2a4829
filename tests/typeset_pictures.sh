#!/usr/bin/env bash
# Every picture fixture, and PNG, JPEG, BMP and TIFF made from one of them,
# converted by CONVERT_PICTURE and included with \includegraphics in one
# document: pdflatex must take every file, pdfimages must list the rasters,
# and each drawing's page must show its red and its blue.
#   bash tests/typeset_pictures.sh CONVERT_PICTURE PICTURES_DIR
# Skipped (77) where pdflatex, poppler or python3 is missing.
set -euo pipefail
convert=$1
pictures=$2
for tool in pdflatex pdfimages pdftoppm python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

: > "$work/body.tex"
n=0
for input in "$pictures"/drawing.svg "$pictures"/drawing.emf "$pictures"/drawing.wmf "$pictures"/tiny.gif \
             "$pictures"/bitmap.wmf; do
  n=$((n + 1))
  "$convert" "$input" "$work/picture$n" > "$work/picture$n.line"
  read -r _ _ extension _ < "$work/picture$n.line"
  printf '\\includegraphics[width=4cm]{picture%d.%s}\\newpage\n' "$n" "$extension" >> "$work/body.tex"
done
{
  printf '\\documentclass{article}\n\\usepackage{graphicx}\n\\pagestyle{empty}\n'
  printf '\\begin{document}\n\\input{body}\n\\end{document}\n'
} > "$work/doc.tex"
(cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error doc.tex > pdflatex.log 2>&1) || {
  tail -20 "$work/doc.log"; echo "pdflatex failed"; exit 1; }

# The GIF became a PNG of 4 by 2 pixels (with its mask, where gdk-pixbuf
# gave it an alpha channel); the bitmap in the WMF without a placeable
# header is its 8 by 4 pixels.
images=$(pdfimages -list "$work/doc.pdf" | awk 'NR > 2 && $3 == "image" { print $1, $4, $5 }' |
         tr '\n' ' ')
[ "$images" = "4 4 2 5 8 4 " ] || { echo "images listed: $images"; exit 1; }

# Pages 1 to 3, the drawings, and 5, the bitmap: red and blue pixels both
# there.
for page in 1 2 3 5; do
  pdftoppm -r 36 -f $page -l $page -singlefile "$work/doc.pdf" "$work/page"
  python3 - "$work/page.ppm" "$page" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
parts = data.split(b"\n", 3)
pixels = parts[3]
rgb = [tuple(pixels[i:i + 3]) for i in range(0, len(pixels) - 2, 3)]
red = any(r > 150 and g < 80 and b < 80 for r, g, b in rgb)
blue = any(b > 120 and r < 80 for r, g, b in rgb)
if not (red and blue):
    sys.exit(f"page {sys.argv[2]}: red {red}, blue {blue}")
PY
done
echo "typeset $n pictures"
