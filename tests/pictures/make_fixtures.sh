#!/usr/bin/env bash
# Remakes the picture fixtures the picture tests read:
#   drawing.svg  written by hand (a red square and a blue disc, 160x80 px);
#   drawing.emf  and drawing.wmf: drawing.svg opened and saved by LibreOffice;
#   tiny.gif     written by make_gif.py (standard library only);
#   bitmap.wmf   an 8 by 4 bitmap (make_bitmap.py) saved by LibreOffice as a
#                WMF, its pixels in a StretchDIB record, without the
#                placeable header before the records, as presentation
#                programs keep WMFs in their decks.
# huge-bitmap.wmf and rle8-cut.bmp are not remade here: the fuzzer made
# them, the first from bitmap.wmf, a metafile whose bitmap record has the
# metafile library ask for 12 GB at once, the second an RLE8 BMP that ends
# where a run's padding byte should be; they are kept as they were found.
# PNG, JPEG, BMP and TIFF are made by the tests themselves with gdk-pixbuf.
set -euo pipefail
cd "$(dirname "$0")"
for format in emf wmf; do
  soffice --headless --convert-to "$format" drawing.svg >/dev/null
done
python3 make_gif.py tiny.gif
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 make_bitmap.py "$work/bitmap.png"
soffice --headless --convert-to wmf --outdir "$work" "$work/bitmap.png" >/dev/null
tail -c +23 "$work/bitmap.wmf" > bitmap.wmf
