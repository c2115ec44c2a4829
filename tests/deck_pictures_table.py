#!/usr/bin/env python3
"""Pictures of the real decks: how many lie on visible slides, by format,
and how many of them the converted documents show.

    python3 tests/deck_pictures_table.py FOILSMITH CONVERT_PICTURE FOLDER

The pictures on each visible slide are found here, apart from the
converter: in a .pptx every a:blip r:embed of a slide shown (show="0"
leaves it out; of an mc:AlternateContent only the Fallback, where there is
one; not the slide's background), in a .odp one picture per draw:frame
holding draw:image (the first, as Impress puts the drawing before its
stand-in) on a page not hidden. Each is told by its bytes and put through
CONVERT_PICTURE (tests/convert_picture.cc) ("missing" where the part is
not in the archive); FOILSMITH converts the deck
and the distinct files its document includes from the media folder are
counted. Prints a table by format and one line per deck where the document
shows a number of pictures other than the number converted, and exits 1
then."""
import collections
import os
import posixpath
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
MC = "{http://schemas.openxmlformats.org/markup-compatibility/2006}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
DRAW = "{urn:oasis:names:tc:opendocument:xmlns:drawing:1.0}"
STYLE = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
PRES = "{urn:oasis:names:tc:opendocument:xmlns:presentation:1.0}"
XLINK = "{http://www.w3.org/1999/xlink}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"


def rels(z, part):
    path = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    out = {}
    if path not in z.namelist():
        return out
    for r in ET.fromstring(z.read(path)).iter(REL + "Relationship"):
        if r.get("TargetMode") == "External":
            continue
        out[r.get("Id")] = posixpath.normpath(
            posixpath.join(posixpath.dirname(part), r.get("Target")))
    return out


def blips(element):
    """a:blip r:embed under ELEMENT, AlternateContent by its Fallback."""
    if element.tag == MC + "AlternateContent":
        fallback = element.find(MC + "Fallback")
        chosen = fallback if fallback is not None else element.find(MC + "Choice")
        if chosen is not None:
            for child in chosen:
                yield from blips(child)
        return
    if element.tag == P + "bg":
        return
    if element.tag == A + "blip" and element.get(R + "embed"):
        yield element.get(R + "embed")
    for child in element:
        yield from blips(child)


def pptx_pictures(z):
    """[(slide number among the visible ones, part name)]."""
    presentation = "ppt/presentation.xml"
    targets = rels(z, presentation)
    out = []
    number = 0
    for sld in ET.fromstring(z.read(presentation)).iter(P + "sldId"):
        part = targets.get(sld.get(R + "id"))
        if part is None or part not in z.namelist():
            continue
        root = ET.fromstring(z.read(part))
        if root.get("show") in ("0", "false"):
            continue
        number += 1
        slide_rels = rels(z, part)
        for rid in blips(root):
            if rid in slide_rels:
                out.append((number, slide_rels[rid]))
    return out


def odp_pictures(z):
    root = ET.fromstring(z.read("content.xml"))
    hidden = set()
    for style in root.iter(STYLE + "style"):
        props = style.find(STYLE + "drawing-page-properties")
        if props is not None and props.get(PRES + "visibility") == "hidden":
            hidden.add(style.get(STYLE + "name"))
    out = []
    number = 0
    for page in root.iter(DRAW + "page"):
        if page.get(DRAW + "style-name") in hidden:
            continue
        number += 1
        for frame in page.iter(DRAW + "frame"):
            image = frame.find(DRAW + "image")
            if image is None:
                continue
            href = image.get(XLINK + "href")
            if href and not href.startswith(("http:", "https:", "/")):
                out.append((number, posixpath.normpath(href.lstrip("./"))))
            elif image.find(OFFICE + "binary-data") is not None:
                out.append((number, None))
    return out


def main(foilsmith, convert_picture, folder):
    by_format = collections.Counter()
    shown_by_format = collections.Counter()
    mismatches = []
    decks = 0
    with tempfile.TemporaryDirectory() as work:
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".pptx", ".odp")):
                continue
            path = os.path.join(folder, name)
            try:
                with zipfile.ZipFile(path) as z:
                    pictures = pptx_pictures(z) if name.endswith(".pptx") else odp_pictures(z)
                    converted = 0
                    for _, part in pictures:
                        picture = os.path.join(work, "picture")
                        data = z.read(part) if part and part in z.namelist() else b""
                        with open(picture, "wb") as f:
                            f.write(data)
                        result = subprocess.run([convert_picture, picture,
                                                 os.path.join(work, "out")],
                                                capture_output=True, text=True)
                        fields = result.stdout.split()
                        fmt = fields[0] if fields and data else "missing"
                        by_format[fmt] += 1
                        if result.returncode == 0:
                            shown_by_format[fmt] += 1
                            converted += 1
            except (zipfile.BadZipFile, ET.ParseError, KeyError):
                continue  # a damaged deck, refused by the converter too
            decks += 1
            tex = os.path.join(work, "deck.tex")
            subprocess.run([foilsmith, "-q", "-o", tex, path], capture_output=True)
            shown = set()
            if os.path.exists(tex):
                with open(tex, encoding="utf-8") as f:
                    for line in f:
                        at = line.find("{deck-media/")
                        while at >= 0:
                            shown.add(line[at:line.index("}", at)])
                            at = line.find("{deck-media/", at + 1)
            if len(shown) != converted:
                mismatches.append("%s: %d pictures on visible slides, %d converted, %d shown"
                                  % (name, len(pictures), converted, len(shown)))
            for leftover in ("deck.tex", "deck-media"):
                subprocess.run(["rm", "-rf", os.path.join(work, leftover)])
    print("%d decks read" % decks)
    print("| format | on visible slides | shown |")
    print("|---|---|---|")
    for fmt in sorted(by_format):
        print("| %s | %d | %d |" % (fmt, by_format[fmt], shown_by_format[fmt]))
    print("| all | %d | %d |" % (sum(by_format.values()), sum(shown_by_format.values())))
    for line in mismatches:
        print(line)
    return 1 if mismatches else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
