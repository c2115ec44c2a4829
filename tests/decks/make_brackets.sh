#!/usr/bin/env bash
# Makes brackets.pptx and brackets.odp: one slide written here by hand in
# each format, zipped with Info-ZIP (Debian package zip). Its title and
# bullets begin with "[" or put "!" or "?" before an opening quote, as
# brackets.expect lists. The results are kept in the repository, so the
# tests need no zip; run this again after changing the slide.
#
# Usage: bash tests/decks/make_brackets.sh
set -euo pipefail
cd "$(dirname "$0")"
command -v zip >/dev/null || {
  echo "zip not found: apt-get install zip" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The slide's text: the title, then each bullet as "level|text". A bullet
# given as runs ("!" then the quote, in runs of one format) keeps its runs.
title='[WIP] Ton!“ok”'
bullets=('0|[x] Done' '0|[0, 1) is half-open' '1|[1] Smith 2020' '0|Ton!|“Los!” Why?‘so’')

pml=http://schemas.openxmlformats.org/presentationml/2006/main
dml=http://schemas.openxmlformats.org/drawingml/2006/main
rel=http://schemas.openxmlformats.org/officeDocument/2006/relationships

runs_pptx() {
  local IFS='|' run out=
  for run in $1; do out+="<a:r><a:rPr lang=\"de-DE\"/><a:t>$run</a:t></a:r>"; done
  printf '%s' "$out"
}

mkdir -p "$work/pptx/ppt/_rels" "$work/pptx/ppt/slides"
cat >"$work/pptx/[Content_Types].xml" <<XML
<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>
XML
cat >"$work/pptx/ppt/presentation.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?><p:presentation xmlns:p="$pml" xmlns:r="$rel"><p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst></p:presentation>
XML
cat >"$work/pptx/ppt/_rels/presentation.xml.rels" <<XML
<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId2" Type="$rel/slide" Target="slides/slide1.xml"/></Relationships>
XML
paragraphs=
for bullet in "${bullets[@]}"; do
  paragraphs+="<a:p><a:pPr lvl=\"${bullet%%|*}\"/>$(runs_pptx "${bullet#*|}")</a:p>"
done
cat >"$work/pptx/ppt/slides/slide1.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?><p:sld xmlns:a="$dml" xmlns:p="$pml" xmlns:r="$rel"><p:cSld><p:spTree>
<p:sp><p:nvSpPr><p:cNvPr id="2" name="Title"/><p:cNvSpPr/><p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p>$(runs_pptx "$title")</a:p></p:txBody></p:sp>
<p:sp><p:nvSpPr><p:cNvPr id="3" name="Content"/><p:cNvSpPr/><p:nvPr><p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>$paragraphs</p:txBody></p:sp>
</p:spTree></p:cSld></p:sld>
XML

# In the .odp a bullet's second run is a span of a style without
# formatting; a deeper level is a list inside the item before it.
runs_odp() {
  local first=${1%%|*}
  [[ $1 == *'|'* ]] && printf '%s<text:span text:style-name="T1">%s</text:span>' "$first" "${1#*|}" ||
    printf '%s' "$1"
}
items=
for bullet in "${bullets[@]}"; do
  level=${bullet%%|*}
  p="<text:p>$(runs_odp "${bullet#*|}")</text:p>"
  if ((level == 0)); then
    items+="<text:list-item>$p</text:list-item>"
  else
    items="${items%</text:list-item>}<text:list><text:list-item>$p</text:list-item></text:list></text:list-item>"
  fi
done
mkdir -p "$work/odp"
printf '%s' application/vnd.oasis.opendocument.presentation >"$work/odp/mimetype"
cat >"$work/odp/content.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0">
<office:automatic-styles><style:style style:name="T1" style:family="text"><style:text-properties/></style:style></office:automatic-styles>
<office:body><office:presentation><draw:page draw:name="page1">
<draw:frame presentation:class="title"><draw:text-box><text:p>$title</text:p></draw:text-box></draw:frame>
<draw:frame presentation:class="outline"><draw:text-box><text:list>$items</text:list></draw:text-box></draw:frame>
</draw:page></office:presentation></office:body></office:document-content>
XML

rm -f brackets.pptx brackets.odp
(cd "$work/pptx" && zip -X -q -r "$OLDPWD/brackets.pptx" '[Content_Types].xml' ppt)
# The mimetype first and stored, as the format asks.
(cd "$work/odp" && zip -X -q -0 "$OLDPWD/brackets.odp" mimetype && zip -X -q "$OLDPWD/brackets.odp" content.xml)
ls -l brackets.pptx brackets.odp
