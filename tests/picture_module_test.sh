#!/usr/bin/env bash
# The picture converters are a module loaded from beside the program. With
# the module there, the fixture deck's pictures are all converted and
# nothing is said of formats; a program without it (an installation that
# lost it) still converts the deck: PNG, JPEG and PDF are kept, every
# picture that needs converting is a placeholder counted on its slide, and
# one line names the formats.
#   bash tests/picture_module_test.sh FOILSMITH KINDS_PPTX
set -euo pipefail
foilsmith=$1
deck=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/with" "$work/alone"
cp "$deck" "$work/with/kinds.pptx"
cp "$deck" "$work/alone/kinds.pptx"
cp "$foilsmith" "$work/alone/foilsmith"

(cd "$work/with" && "$foilsmith" kinds.pptx > /dev/null 2> err.txt)
if grep -q "placeholders\|not shown" "$work/with/err.txt"; then
  echo "FAIL: with the module, pictures were not shown:" >&2
  cat "$work/with/err.txt" >&2
  exit 1
fi

(cd "$work/alone" && ./foilsmith kinds.pptx > /dev/null 2> err.txt)
expected="foilsmith: kinds.pptx: 5 pictures shown as placeholders: this build does not convert bmp, emf, gif, tiff, wmf pictures"
if [ "$(head -1 "$work/alone/err.txt")" != "$expected" ]; then
  echo "FAIL: without the module, the first line of standard error is not" >&2
  echo "  $expected" >&2
  cat "$work/alone/err.txt" >&2
  exit 1
fi
[ "$(grep -c "picture.* not shown" "$work/alone/err.txt")" -eq 5 ] || {
  echo "FAIL: without the module, not every slide counts its pictures:" >&2
  cat "$work/alone/err.txt" >&2
  exit 1
}
grep -q "gif picture, not supported" "$work/alone/kindsB.tex" &&
  grep -q "slide1-1.png" "$work/alone/kindsB.tex" || {
  echo "FAIL: the placeholders do not say why, or the PNG was not kept" >&2
  exit 1
}
echo "picture module: loaded beside the program; without it, placeholders said once"
