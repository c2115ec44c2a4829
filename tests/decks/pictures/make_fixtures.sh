#!/usr/bin/env bash
# Makes kinds.fodp (the deck of every kind of picture, written by
# make_source.py with its pictures inside it) and saves it with
# LibreOffice Impress (Debian package libreoffice-impress) as kinds.pptx
# and kinds.odp. pictures.fodp, written by hand, is saved by
# ../make_fixtures.sh like the other decks. The results are kept in the
# repository, so the tests and CI need no LibreOffice.
#
# Usage: bash tests/decks/pictures/make_fixtures.sh
set -euo pipefail
cd "$(dirname "$0")"
for tool in soffice pdftocairo; do
  command -v "$tool" >/dev/null || {
    echo "$tool not found: apt-get install libreoffice-impress poppler-utils" >&2
    exit 1
  }
done
python3 make_source.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="file://$work/profile"
for format in pptx odp; do
  soffice "-env:UserInstallation=$profile" --headless --convert-to "$format" \
    --outdir "$work" kinds.fodp >/dev/null
  cp "$work/kinds.$format" "kinds.$format"
done
ls -l kinds.pptx kinds.odp
