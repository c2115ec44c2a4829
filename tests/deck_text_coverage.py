#!/usr/bin/env python3
"""How much of a deck's text reaches its typeset PDF.

Usage: deck_text_coverage.py [--min PERCENT] [--json] [--missing] DECK PDFTEXT

DECK is a .pptx or .odp. PDFTEXT is the text of the typeset PDF as
pdftotext writes it (UTF-8), "-" for standard input, or the PDF itself
(a name ending in .pdf), which is then read with `pdftotext -raw -enc
UTF-8`: raw order keeps a paragraph that TeX set in one table cell or
column in one piece, where the physical order can interleave the lines
of cells that stand side by side.

This is a test oracle: it reads the deck on its own, with the standard
library only, and never runs the converter. It sorts the deck's text by
kind:
  titles     title and centred-title placeholders
  body       the other placeholders on a slide (body, subtitle, object)
  shapes     text boxes and other shapes with text, inside groups too
  tables     table cells (not the cells a merged cell covers)
  smartart   SmartArt nodes (ppt/diagrams/data*.xml, reached through the
             slide's relationships; text and assistant nodes)
  notes      speaker notes: the notes page's body placeholder, reached
             through the slide's own relationship (.odp: the notes frame
             in presentation:notes); the slide image and the notes page's
             number, header, footer and date are left out
  charts     a chart's title when the chart part holds its text
Only visible slides count, and hidden shapes and groups (pptx hidden="1",
odp draw:display="none" or LibreOffice's drawooo:display="none") are left
out with what they hold. Footer, date and slide-number placeholders are
master decoration and not counted, nor is the text of a slide-number
field, whose number is the one at saving time; a date or other field
counts with its shown text.

Matching rule. A paragraph (a:p, text:p, text:h; a table cell's, a
node's) is the unit. It and the PDF text are both normalised:
  1. NFKD: splits the ligatures pdftotext reports (U+FB01 and so on) and
     compatibility forms (superscript two as 2, fullwidth letters), and
     separates accents from their letters;
  2. dotless i and j read as i and j (TeX sets an accented i on a
     dotless i, and pdftotext reports that);
  3. case folded: the converter may show text in the case the deck
     displays (all caps, small caps) rather than the case it stores,
     and the letters are what is measured, not their case;
  4. everything but Latin and Greek letters and the digits 0-9 removed:
     the accents split off in step 1 (so that "é" in the deck and "e"
     plus a separate acute accent from pdftotext agree), blanks, line
     ends, punctuation, hyphens (so a word TeX hyphenated at a line end
     reads as one word again), symbols and other scripts.
A paragraph counts as present when its normalised text is a substring of
the normalised PDF text, and it weighs as many characters as are left
in it after normalising. Paragraphs with none left do not count. Order
and repetition are not checked (a text found once counts wherever it
repeats), and a very short paragraph ("1", "a") can be found by chance;
long text decides the share.

Output: per kind and in total, the counted characters, those found and
their share in percent; --json writes the same as one JSON object (with
the missing paragraphs), --missing lists the paragraphs not found.
Exit status: 0, or 1 when --min is given and the total share is below
it, 2 when the deck or text cannot be read.
"""

import argparse
import json
import posixpath
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET
import zipfile

KINDS = ("titles", "body", "shapes", "tables", "smartart", "notes", "charts")

NS = {
    "p": "http://schemas.openxmlformats.org/presentationml/2006/main",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
    "dgm": "http://schemas.openxmlformats.org/drawingml/2006/diagram",
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "mc": "http://schemas.openxmlformats.org/markup-compatibility/2006",
    "m": "http://schemas.openxmlformats.org/officeDocument/2006/math",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "chart": "urn:oasis:names:tc:opendocument:xmlns:chart:1.0",
    "xlink": "http://www.w3.org/1999/xlink",
    "drawooo": "http://openoffice.org/2010/draw",
}


def q(name):
    """'p:sp' -> '{namespace}sp'."""
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


class DeckError(Exception):
    pass


# --- normalising and counting ------------------------------------------------

_kept = {}


def _keep(ch):
    """True for the characters counted: Latin and Greek letters, 0-9."""
    hit = _kept.get(ch)
    if hit is None:
        if "0" <= ch <= "9":
            hit = True
        elif unicodedata.category(ch).startswith("L"):
            name = unicodedata.name(ch, "")
            hit = name.startswith("LATIN ") or name.startswith("GREEK ")
        else:
            hit = False
        _kept[ch] = hit
    return hit


def normalise(text):
    text = unicodedata.normalize("NFKD", text)
    out = []
    for ch in text:
        if ch == "\u0131":
            ch = "i"
        elif ch == "\u0237":
            ch = "j"
        for folded in ch.casefold():
            if _keep(folded):
                out.append(folded)
    return "".join(out)


# --- Office Open XML -----------------------------------------------------------


class Package:
    def __init__(self, archive):
        self.zip = archive
        self.names = set(archive.namelist())

    def xml(self, part):
        if part not in self.names:
            raise DeckError("missing part " + part)
        try:
            return ET.fromstring(self.zip.read(part))
        except ET.ParseError as error:
            raise DeckError("%s: %s" % (part, error))

    def rels(self, part):
        """The internal relationships of a part: id -> (type, part name)."""
        folder, base = posixpath.split(part)
        rels_part = posixpath.join(folder, "_rels", base + ".rels")
        found = {}
        if rels_part not in self.names:
            return found
        for rel in self.xml(rels_part).iter(q("rel:Relationship")):
            if rel.get("TargetMode") == "External":
                continue
            target = rel.get("Target", "")
            if target.startswith("/"):
                name = target.lstrip("/")
            else:
                name = posixpath.normpath(posixpath.join(folder, target))
            found[rel.get("Id")] = (rel.get("Type", ""), name)
        return found


def _hidden(element, props_name):
    props = element.find(props_name)
    if props is None:
        return False
    c_nv_pr = props.find(q("p:cNvPr"))
    return c_nv_pr is not None and c_nv_pr.get("hidden") in ("1", "true")


def _children(element):
    """Child elements, with a markup-compatibility block read as its first
    choice (the fallback repeats it for older readers)."""
    for child in element:
        if child.tag == q("mc:AlternateContent"):
            choice = child.find(q("mc:Choice"))
            if choice is None:
                choice = child.find(q("mc:Fallback"))
            if choice is not None:
                yield from _children(choice)
        else:
            yield child


def _drawingml_paragraphs(container):
    """The text of each a:p under container: runs, fields and breaks joined."""
    for para in container.iter(q("a:p")):
        parts = []
        _drawingml_runs(para, parts)
        yield "".join(parts)


def _drawingml_runs(node, parts):
    for child in _children(node):
        if child.tag == q("a:fld") and child.get("type") == "slidenum":
            continue  # the number shown is the one at saving time
        if child.tag == q("a:br"):
            parts.append("\n")
        elif child.tag in (q("a:t"), q("m:t")):
            parts.append(child.text or "")
        else:
            _drawingml_runs(child, parts)


_TITLE_PLACEHOLDERS = {"title", "ctrTitle"}
_DECORATION = {"dt", "ftr", "sldNum", "hdr", "sldImg"}


def _pptx_tree(package, part, tree, out):
    """Sorts the text of the shapes in a p:spTree or p:grpSp into out."""
    for shape in _children(tree):
        tag = shape.tag
        if tag == q("p:sp") or tag == q("p:cxnSp"):
            props = q("p:nvSpPr") if tag == q("p:sp") else q("p:nvCxnSpPr")
            if _hidden(shape, props):
                continue
            body = shape.find(q("p:txBody"))
            if body is None:
                continue
            placeholder = shape.find("%s/%s/%s" % (props, q("p:nvPr"), q("p:ph")))
            if placeholder is None:
                kind = "shapes"
            else:
                ph_type = placeholder.get("type", "body")
                if ph_type in _DECORATION:
                    continue
                kind = "titles" if ph_type in _TITLE_PLACEHOLDERS else "body"
            out.extend((kind, text) for text in _drawingml_paragraphs(body))
        elif tag == q("p:grpSp"):
            if not _hidden(shape, q("p:nvGrpSpPr")):
                _pptx_tree(package, part, shape, out)
        elif tag == q("p:graphicFrame"):
            if not _hidden(shape, q("p:nvGraphicFramePr")):
                _pptx_graphic(package, part, shape, out)


def _pptx_graphic(package, part, frame, out):
    data = frame.find("%s/%s" % (q("a:graphic"), q("a:graphicData")))
    if data is None:
        return
    for table in data.iter(q("a:tbl")):
        for row in table.iter(q("a:tr")):
            for cell in row.findall(q("a:tc")):
                if cell.get("hMerge") in ("1", "true") or cell.get("vMerge") in ("1", "true"):
                    continue
                body = cell.find(q("a:txBody"))
                if body is not None:
                    out.extend(("tables", t) for t in _drawingml_paragraphs(body))
    rels = None
    for ids in data.iter(q("dgm:relIds")):
        rels = rels if rels is not None else package.rels(part)
        target = rels.get(ids.get(q("r:dm")))
        if target and target[1] in package.names:
            _smartart(package.xml(target[1]), out)
    for chart in data.iter(q("c:chart")):
        rels = rels if rels is not None else package.rels(part)
        target = rels.get(chart.get(q("r:id")))
        if target and target[1] in package.names:
            root = package.xml(target[1])
            title = root.find("%s/%s" % (q("c:chart"), q("c:title")))
            if title is not None:
                rich = title.find("%s/%s" % (q("c:tx"), q("c:rich")))
                if rich is not None:
                    out.extend(("charts", t) for t in _drawingml_paragraphs(rich))


def _smartart(root, out):
    points = root.find(q("dgm:ptLst"))
    if points is None:
        return
    for point in points.findall(q("dgm:pt")):
        if point.get("type", "node") not in ("node", "asst"):
            continue
        body = point.find(q("dgm:t"))
        if body is not None:
            out.extend(("smartart", t) for t in _drawingml_paragraphs(body))


def _pptx_notes(package, part, out):
    root = package.xml(part)
    tree = root.find("%s/%s" % (q("p:cSld"), q("p:spTree")))
    if tree is None:
        return
    for shape in tree.iter(q("p:sp")):
        placeholder = shape.find("%s/%s/%s" % (q("p:nvSpPr"), q("p:nvPr"), q("p:ph")))
        if placeholder is None or placeholder.get("type", "body") != "body":
            continue
        body = shape.find(q("p:txBody"))
        if body is not None:
            out.extend(("notes", t) for t in _drawingml_paragraphs(body))


def read_pptx(archive):
    """[(slide number, kind, paragraph text)] for the visible slides."""
    package = Package(archive)
    presentation = "ppt/presentation.xml"
    rels = package.rels(presentation)
    slides = []
    id_list = package.xml(presentation).find(q("p:sldIdLst"))
    for slide_id in (id_list if id_list is not None else []):
        target = rels.get(slide_id.get(q("r:id")))
        if target is None or target[1] not in package.names:
            continue
        slides.append(target[1])
    result = []
    number = 0
    for part in slides:
        root = package.xml(part)
        if root.get("show") in ("0", "false"):
            continue
        number += 1
        out = []
        tree = root.find("%s/%s" % (q("p:cSld"), q("p:spTree")))
        if tree is not None:
            _pptx_tree(package, part, tree, out)
        for rel_type, name in package.rels(part).values():
            if rel_type.endswith("/notesSlide") and name in package.names:
                _pptx_notes(package, name, out)
        result.extend((number, kind, text) for kind, text in out)
    return result


# --- OpenDocument --------------------------------------------------------------


def _odf_text(node, parts):
    """Appends the shown text of a paragraph's inline content."""
    if node.tag == q("text:s"):
        parts.append(" " * int(node.get(q("text:c"), "1") or 1))
    elif node.tag in (q("text:tab"), q("text:line-break")):
        parts.append("\n")
    elif node.tag == q("text:page-number"):
        # The slide number shown is the one at saving time.
        pass
    elif node.tag in (q("text:note"), q("office:annotation")):
        pass
    else:
        parts.append(node.text or "")
        for child in node:
            _odf_text(child, parts)
            parts.append(child.tail or "")


def _odf_paragraphs(container):
    """The text of each text:p and text:h under container, in order; a
    paragraph's text does not include the paragraphs inside it (none do
    in practice)."""
    for node in container.iter():
        if node.tag in (q("text:p"), q("text:h")):
            parts = []
            _odf_text(node, parts)
            yield "".join(parts)


_ODP_TITLES = {"title"}
_ODP_BODY = {"outline", "subtitle", "text", "object", "vertical_outline",
             "vertical_title"}
_ODP_DECORATION = {"footer", "header", "date-time", "page-number", "handout",
                   "page"}


def _odp_visible(shape):
    # LibreOffice writes a hidden shape's display in its own namespace.
    return "none" not in (shape.get(q("draw:display")), shape.get(q("drawooo:display")))


def _odp_shapes(package, container, out):
    for shape in container:
        tag = shape.tag
        if tag == q("presentation:notes"):
            continue
        if not _odp_visible(shape):
            continue
        if tag == q("draw:g"):
            _odp_shapes(package, shape, out)
        elif tag == q("draw:frame"):
            _odp_frame(package, shape, out)
        elif tag.startswith("{%s}" % NS["draw"]):
            # Custom shapes, rectangles, ellipses, lines, connectors, ...:
            # their paragraphs stand directly inside them.
            for child in shape:
                if child.tag in (q("text:p"), q("text:h"), q("text:list")):
                    out.extend(("shapes", t) for t in _odf_paragraphs(child))


def _odp_frame(package, frame, out):
    cls = frame.get(q("presentation:class"), "")
    if cls in _ODP_DECORATION:
        return
    if cls in _ODP_TITLES:
        kind = "titles"
    elif cls in _ODP_BODY:
        kind = "body"
    elif cls == "notes":
        kind = "notes"
    else:
        kind = "shapes"
    for child in frame:
        if child.tag == q("draw:text-box"):
            out.extend((kind, t) for t in _odf_paragraphs(child))
        elif child.tag == q("table:table"):
            for cell in child.iter(q("table:table-cell")):
                out.extend(("tables", t) for t in _odf_paragraphs(cell))
        elif child.tag == q("draw:object"):
            href = child.get(q("xlink:href"), "")
            name = posixpath.normpath(href.lstrip("./")) + "/content.xml"
            if href and name in package.names:
                root = package.xml(name)
                for title in root.iter(q("chart:title")):
                    out.extend(("charts", t) for t in _odf_paragraphs(title))
                    break


def _odp_hidden_pages(root):
    hidden = set()
    for style in root.iter(q("style:style")):
        if style.get(q("style:family")) != "drawing-page":
            continue
        props = style.find(q("style:drawing-page-properties"))
        if props is not None and props.get(q("presentation:visibility")) == "hidden":
            hidden.add(style.get(q("style:name")))
    return hidden


def read_odp(archive):
    package = Package(archive)
    root = package.xml("content.xml")
    hidden = _odp_hidden_pages(root)
    result = []
    number = 0
    for page in root.iter(q("draw:page")):
        if page.get(q("draw:style-name")) in hidden:
            continue
        number += 1
        out = []
        _odp_shapes(package, page, out)
        notes = page.find(q("presentation:notes"))
        if notes is not None:
            for frame in notes.iter(q("draw:frame")):
                if frame.get(q("presentation:class")) == "notes":
                    for box in frame.findall(q("draw:text-box")):
                        out.extend(("notes", t) for t in _odf_paragraphs(box))
        result.extend((number, kind, text) for kind, text in out)
    return result


def read_deck(path):
    try:
        with zipfile.ZipFile(path) as archive:
            names = set(archive.namelist())
            if "ppt/presentation.xml" in names:
                return read_pptx(archive)
            if "content.xml" in names:
                return read_odp(archive)
            raise DeckError("neither a .pptx nor an .odp")
    except (OSError, zipfile.BadZipFile, KeyError, ValueError) as error:
        raise DeckError(str(error))


# --- measuring -----------------------------------------------------------------


def measure(paragraphs, pdf_text):
    """Per kind and in total: counted characters, those found; and the
    paragraphs not found."""
    haystack = normalise(pdf_text)
    stats = {kind: [0, 0] for kind in KINDS}
    missing = []
    for slide, kind, text in paragraphs:
        key = normalise(text)
        if not key:
            continue
        stats[kind][0] += len(key)
        if key in haystack:
            stats[kind][1] += len(key)
        else:
            missing.append({"slide": slide, "kind": kind, "text": text})
    return stats, missing


def share(found, total):
    return 100.0 * found / total if total else 100.0


def read_pdf_text(name):
    if name == "-":
        return sys.stdin.buffer.read().decode("utf-8", "replace")
    if name.lower().endswith(".pdf"):
        try:
            done = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", name, "-"],
                                  stdout=subprocess.PIPE, check=True)
        except (OSError, subprocess.CalledProcessError) as error:
            raise DeckError("pdftotext: %s" % error)
        return done.stdout.decode("utf-8", "replace")
    try:
        with open(name, "rb") as text:
            return text.read().decode("utf-8", "replace")
    except OSError as error:
        raise DeckError(str(error))


def main(argv):
    parser = argparse.ArgumentParser(
        description="Share of a deck's text found in its typeset PDF's text.")
    parser.add_argument("deck")
    parser.add_argument("pdftext", help="pdftotext output, '-', or a .pdf")
    parser.add_argument("--min", type=float, metavar="PERCENT",
                        help="exit 1 when the total share is below PERCENT")
    parser.add_argument("--json", action="store_true")
    parser.add_argument("--missing", action="store_true",
                        help="list the paragraphs not found")
    args = parser.parse_args(argv)
    try:
        paragraphs = read_deck(args.deck)
        pdf_text = read_pdf_text(args.pdftext)
    except DeckError as error:
        print("%s: %s" % (args.deck, error), file=sys.stderr)
        return 2
    stats, missing = measure(paragraphs, pdf_text)
    total = [sum(s[0] for s in stats.values()), sum(s[1] for s in stats.values())]
    if args.json:
        report = {
            "deck": args.deck,
            "kinds": {k: {"chars": c, "found": f, "share": round(share(f, c), 1)}
                      for k, (c, f) in stats.items()},
            "total": {"chars": total[0], "found": total[1],
                      "share": round(share(total[1], total[0]), 1)},
            "missing": missing,
        }
        json.dump(report, sys.stdout, ensure_ascii=False, indent=1)
        print()
    else:
        print("%-9s %7s %7s %6s" % ("kind", "chars", "found", "share"))
        for kind, (chars, found) in list(stats.items()) + [("total", total)]:
            print("%-9s %7d %7d %5.1f%%" % (kind, chars, found, share(found, chars)))
        if args.missing:
            for item in missing:
                print("missing: slide %d %s: %s" % (
                    item["slide"], item["kind"], " ".join(item["text"].split())))
    if args.min is not None and share(total[1], total[0]) < args.min:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
