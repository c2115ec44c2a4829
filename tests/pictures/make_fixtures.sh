#!/usr/bin/env bash
# Remakes the picture fixtures the picture tests read:
#   drawing.svg  written by hand (a red square and a blue disc, 160x80 px);
#   drawing.emf  and drawing.wmf: drawing.svg opened and saved by LibreOffice;
#   tiny.gif     written by make_gif.py (standard library only).
# PNG, JPEG, BMP and TIFF are made by the tests themselves with gdk-pixbuf.
set -euo pipefail
cd "$(dirname "$0")"
for format in emf wmf; do
  soffice --headless --convert-to "$format" drawing.svg >/dev/null
done
python3 make_gif.py tiny.gif
