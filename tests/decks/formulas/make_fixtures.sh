#!/usr/bin/env bash
# Makes the formula fixtures with LibreOffice Impress and Math (Debian
# packages libreoffice-impress and libreoffice-math): formulas.fodp, a flat
# OpenDocument presentation written by hand with a formula object on each
# slide, saved by Impress as formulas.odp and formulas.pptx (where Impress
# writes each formula as Office Math). The results are kept in the
# repository, so the tests and CI need no LibreOffice.
#
# Each formula object in the source holds its formula as Math's own
# source (the StarMath annotation) and an empty MathML row: Math reads the
# annotation and writes the MathML of it, so the MathML in formulas.odp is
# the program's own.
#
# Impress sizes a formula object read from a flat file wrongly (some
# thousands of centimetres wide, so that nothing of it shows); the frames
# of the first save are set to the size each formula gives in its own
# settings, and that deck is saved again. Impress's own PDF of the result
# is checked for Math's mark of a formula it cannot read ("¿"), and its
# text kept as formulas.impress.txt, to compare with by eye.
#
# words.fodp holds formulas with words and letters of other scripts in
# them, saved the same way (words.odp, words.pptx).
#
# Usage: bash tests/decks/formulas/make_fixtures.sh [NAME]
# NAME: formulas (the default) or words.
set -euo pipefail
cd "$(dirname "$0")"
name=${1:-formulas}

command -v soffice >/dev/null || {
  echo "soffice not found: apt-get install libreoffice-impress libreoffice-math" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own, so that a running LibreOffice is not disturbed.
profile="file://$work/profile"
save() {  # FORMAT FOLDER FILE
  soffice "-env:UserInstallation=$profile" --headless --convert-to "$1" --outdir "$2" "$3" \
    >/dev/null 2>&1
}

save odp "$work/first" "$name.fodp"
mkdir -p "$work/sized"
python3 - "$work/first/$name.odp" "$work/sized/$name.odp" <<'EOF'
import re, sys, zipfile

source, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(source) as z:
    parts = {info.filename: z.read(info) for info in z.infolist()}

def size_of(folder):
    settings = parts[folder + "/settings.xml"].decode()
    def item(name):
        return int(re.search(r'config:name="%s" config:type="long">(\d+)<' % name, settings).group(1))
    return item("ViewAreaWidth"), item("ViewAreaHeight")  # 1/100 mm

def resize(match):
    frame, href = match.group(1), match.group(2)
    width, height = size_of(href[2:] if href.startswith("./") else href)
    frame = re.sub(r'svg:width="[^"]*"', 'svg:width="%.3fcm"' % (width / 1000), frame)
    frame = re.sub(r'svg:height="[^"]*"', 'svg:height="%.3fcm"' % (height / 1000), frame)
    return frame + match.group(0)[len(match.group(1)):]

content = parts["content.xml"].decode()
content, count = re.subn(r'(<draw:frame [^>]*>)<draw:object xlink:href="([^"]+)"', resize, content)
print("formula frames sized:", count)
parts["content.xml"] = content.encode()
with zipfile.ZipFile(target, "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), parts.pop("mimetype"))
    for name, data in parts.items():
        z.writestr(name, data, zipfile.ZIP_DEFLATED)
EOF

for format in odp pptx pdf; do
  save "$format" "$work/out" "$work/sized/$name.odp"
done
cp "$work/out/$name.odp" "$work/out/$name.pptx" .
pdftotext -layout "$work/out/$name.pdf" "$name.impress.txt"
if grep -q '¿' "$name.impress.txt"; then
  echo "Math could not read a formula: see $name.impress.txt" >&2
  exit 1
fi
ls -l "$name.odp" "$name.pptx"
