#!/usr/bin/env bash
# Makes the deck fixtures from their source with LibreOffice Impress
# (Debian package libreoffice-impress): each NAME.fodp here, a flat
# OpenDocument presentation written by hand, saved by Impress as NAME.pptx
# and NAME.odp. The results are kept in the repository, so the tests and
# CI need no LibreOffice; run this again after changing a source, and
# update what its decks are checked against (NAME.expect; sample.tex, the
# document both samples convert to) to match.
#
# Usage: bash tests/decks/make_fixtures.sh [FOLDER]
#
# FOLDER (default: the one this script is in) holds the sources to save,
# e.g. tests/decks/content.
set -euo pipefail
cd "${1:-$(dirname "$0")}"

command -v soffice >/dev/null || {
  echo "soffice not found: apt-get install libreoffice-impress" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own, so that a running LibreOffice is not disturbed.
profile="file://$work/profile"
for source in *.fodp; do
  name=${source%.fodp}
  for format in pptx odp; do
    soffice "-env:UserInstallation=$profile" --headless --convert-to "$format" \
      --outdir "$work" "$source" >/dev/null
    cp "$work/$name.$format" "$name.$format"
  done
  ls -l "$name.pptx" "$name.odp"
done
