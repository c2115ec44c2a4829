#!/usr/bin/env bash
# Makes the deck fixtures from their source with LibreOffice Impress
# (Debian package libreoffice-impress): sample.fodp, a flat OpenDocument
# presentation written by hand, saved by Impress as sample.pptx and
# sample.odp. The results are kept in the repository, so the tests and CI
# need no LibreOffice; run this again after changing the source, and
# update sample.tex (the document both convert to) to match.
#
# Usage: bash tests/decks/make_fixtures.sh
set -euo pipefail
cd "$(dirname "$0")"

command -v soffice >/dev/null || {
  echo "soffice not found: apt-get install libreoffice-impress" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own, so that a running LibreOffice is not disturbed.
profile="file://$work/profile"
for format in pptx odp; do
  soffice "-env:UserInstallation=$profile" --headless --convert-to "$format" \
    --outdir "$work" sample.fodp >/dev/null
  cp "$work/sample.$format" "sample.$format"
done
ls -l sample.pptx sample.odp
