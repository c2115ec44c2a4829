#!/usr/bin/env python3
"""Checks deck_text_coverage.py on tiny decks built here, against PDF texts
whose answer is known: what it reads per kind, what it leaves out, and how
it matches text that pdftotext gives back in another shape.

Usage: python3 tests/deck_text_coverage_test.py
"""

import io
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import deck_text_coverage as oracle  # noqa: E402

P = 'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"'
A = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def rels(*entries):
    body = "".join('<Relationship Id="%s" Type="%s%s" Target="%s"%s/>' % (
        rid, TYPE, kind, target, ' TargetMode="External"' if ext else "")
        for rid, kind, target, ext in entries)
    return '<Relationships xmlns="%s">%s</Relationships>' % (RELS, body)


def para(*runs):
    return "<a:p>%s</a:p>" % "".join(
        run if run.startswith("<") else "<a:r><a:t>%s</a:t></a:r>" % run for run in runs)


def sp(paras, ph=None, hidden=False, name="s"):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="2" name="%s"%s/><p:cNvSpPr/><p:nvPr>%s</p:nvPr>'
            '</p:nvSpPr><p:txBody>%s</p:txBody></p:sp>') % (
        name, ' hidden="1"' if hidden else "",
        # An untyped placeholder is a body placeholder.
        ("<p:ph idx=\"1\"/>" if ph == "untyped" else '<p:ph type="%s"/>' % ph) if ph else "",
        "".join(paras))


def slide(shapes, show=True):
    return '<p:sld %s %s %s%s><p:cSld><p:spTree>%s</p:spTree></p:cSld></p:sld>' % (
        P, A, R, "" if show else ' show="0"', "".join(shapes))


def table(rows):
    cells = lambda row: "".join(
        '<a:tc%s><a:txBody>%s</a:txBody></a:tc>' % (attr, para(text)) for text, attr in row)
    return ('<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="9" name="t"/></p:nvGraphicFramePr>'
            '<a:graphic><a:graphicData><a:tbl>%s</a:tbl></a:graphicData></a:graphic>'
            '</p:graphicFrame>') % "".join("<a:tr>%s</a:tr>" % cells(r) for r in rows)


def pptx(slides, notes=None, extra=None):
    """A .pptx in memory; slides is a list of slide XML; notes maps a slide's
    index to (notes part name, XML)."""
    parts = {}
    ids = "".join('<p:sldId id="%d" r:id="rId%d"/>' % (256 + i, i + 1) for i in range(len(slides)))
    parts["ppt/presentation.xml"] = '<p:presentation %s %s><p:sldIdLst>%s</p:sldIdLst></p:presentation>' % (P, R, ids)
    # Slides are named against their order, so that reading by number fails.
    names = ["slide%d.xml" % (len(slides) - i) for i in range(len(slides))]
    parts["ppt/_rels/presentation.xml.rels"] = rels(
        *[("rId%d" % (i + 1), "slide", "slides/" + n, False) for i, n in enumerate(names)])
    for i, (name, xml) in enumerate(zip(names, slides)):
        parts["ppt/slides/" + name] = xml
        entries = [("rId1", "hyperlink", "https://example.org/", True)]
        if notes and i in notes:
            notes_name, notes_xml = notes[i]
            parts["ppt/notesSlides/" + notes_name] = notes_xml
            entries.append(("rId2", "notesSlide", "../notesSlides/" + notes_name, False))
        parts["ppt/slides/_rels/%s.rels" % name] = rels(*entries)
    parts.update(extra or {})
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        for name, xml in parts.items():
            archive.writestr(name, xml)
    data.seek(0)
    return data


def notes_slide(body, number="7"):
    return ('<p:notes %s %s><p:cSld><p:spTree>%s%s%s</p:spTree></p:cSld></p:notes>' % (
        P, A, sp([], ph="sldImg"), sp(body, ph="body"), sp([para(number)], ph="sldNum")))


def read(deck):
    with zipfile.ZipFile(deck) as archive:
        return oracle.read_pptx(archive)


def shares(paragraphs, pdf_text):
    stats, missing = oracle.measure(paragraphs, pdf_text)
    return {k: v for k, v in stats.items() if v[0]}, [m["text"] for m in missing]


class ReadsPptx(unittest.TestCase):
    def test_kinds_in_order_and_what_is_left_out(self):
        group = ('<p:grpSp><p:nvGrpSpPr><p:cNvPr id="5" name="g"/></p:nvGrpSpPr>'
                 '<p:grpSp><p:nvGrpSpPr><p:cNvPr id="6" name="g2"/></p:nvGrpSpPr>%s</p:grpSp>'
                 '</p:grpSp>') % sp([para("Deep in a group")])
        hidden_group = ('<p:grpSp><p:nvGrpSpPr><p:cNvPr id="7" name="h" hidden="1"/></p:nvGrpSpPr>'
                        '%s</p:grpSp>') % sp([para("Inside a hidden group")])
        first = slide([
            sp([para("The title")], ph="title"),
            sp([para("One ", "bullet"), para("Page ", '<a:fld id="{1}" type="slidenum"><a:t>4</a:t></a:fld>'),
                para('<a:fld id="{2}" type="datetime1"><a:t>5/6/2024</a:t></a:fld>')], ph="untyped"),
            sp([para("A text box")]),
            sp([para("Hidden box")], hidden=True),
            sp([para("Footer text")], ph="ftr"),
            group, hidden_group,
            table([[("Head", ""), ("Spans two", ' gridSpan="2"'), ("covered", ' hMerge="1"')],
                   [("Cell", ""), ("under", ' vMerge="1"'), ("Last", "")]]),
        ])
        hidden = slide([sp([para("Hidden slide")], ph="title")], show=False)
        third = slide([sp([para("Third")], ph="ctrTitle")])
        got = read(pptx([first, hidden, third],
                        notes={0: ("notesSlide9.xml", notes_slide([para("Say this"), para("and that")]))}))
        self.assertEqual(got, [
            (1, "titles", "The title"), (1, "body", "One bullet"), (1, "body", "Page "),
            (1, "body", "5/6/2024"), (1, "shapes", "A text box"), (1, "shapes", "Deep in a group"),
            (1, "tables", "Head"), (1, "tables", "Spans two"), (1, "tables", "Cell"),
            (1, "tables", "Last"), (1, "notes", "Say this"), (1, "notes", "and that"),
            (2, "titles", "Third")])

    def test_smartart_and_chart_title_through_relationships(self):
        frame = ('<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="3" name="d"/></p:nvGraphicFramePr>'
                 '<a:graphic><a:graphicData>%s</a:graphicData></a:graphic></p:graphicFrame>')
        dgm = ('<dgm:relIds xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" '
               'r:dm="rId3" r:lo="rId4"/>')
        chart = '<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId5"/>'
        data = ('<dgm:dataModel xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" %s>'
                '<dgm:ptLst><dgm:pt modelId="0" type="doc"><dgm:t>%s</dgm:t></dgm:pt>'
                '<dgm:pt modelId="1"><dgm:t>%s</dgm:t></dgm:pt>'
                '<dgm:pt modelId="2" type="parTrans"><dgm:t>%s</dgm:t></dgm:pt>'
                '<dgm:pt modelId="3" type="node"><dgm:t>%s</dgm:t></dgm:pt></dgm:ptLst></dgm:dataModel>') % (
            A, para("doc"), para("Node one"), para("transition"), para("Node two"))
        chart_xml = ('<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" %s>'
                     '<c:chart><c:title><c:tx><c:rich>%s</c:rich></c:tx></c:title></c:chart></c:chartSpace>') % (
            A, para("Sales by year"))
        only = slide([frame % dgm, frame % chart])
        deck = pptx([only], extra={
            "ppt/slides/_rels/slide1.xml.rels": rels(
                ("rId3", "diagramData", "../diagrams/data1.xml", False),
                ("rId5", "chart", "../charts/chart1.xml", False)),
            "ppt/diagrams/data1.xml": data,
            "ppt/charts/chart1.xml": chart_xml,
        })
        self.assertEqual(read(deck), [(1, "smartart", "Node one"), (1, "smartart", "Node two"),
                                      (1, "charts", "Sales by year")])


class ReadsOdp(unittest.TestCase):
    def test_kinds_hidden_pages_and_shapes(self):
        ns = " ".join('xmlns:%s="%s"' % (k, oracle.NS[k]) for k in
                      ("office", "style", "text", "draw", "table", "presentation"))
        content = ('<office:document-content %s><office:automatic-styles>'
                   '<style:style style:name="dp2" style:family="drawing-page">'
                   '<style:drawing-page-properties presentation:visibility="hidden"/></style:style>'
                   '</office:automatic-styles><office:body><office:presentation>'
                   '<draw:page draw:style-name="dp1">'
                   '<draw:frame presentation:class="title"><draw:text-box><text:p>Odp title</text:p></draw:text-box></draw:frame>'
                   '<draw:frame presentation:class="outline"><draw:text-box><text:list><text:list-item>'
                   '<text:p>Item<text:s text:c="2"/>one <text:span>styled</text:span></text:p></text:list-item></text:list></draw:text-box></draw:frame>'
                   '<draw:g><draw:g><draw:custom-shape><text:p>Shape text</text:p></draw:custom-shape></draw:g></draw:g>'
                   '<draw:frame draw:display="none"><draw:text-box><text:p>Hidden box</text:p></draw:text-box></draw:frame>'
                   '<draw:frame xmlns:drawooo="http://openoffice.org/2010/draw" drawooo:display="none">'
                   '<draw:text-box><text:p>Hidden by LibreOffice</text:p></draw:text-box></draw:frame>'
                   '<draw:frame presentation:class="page-number"><draw:text-box><text:p>3</text:p></draw:text-box></draw:frame>'
                   '<draw:frame><table:table><table:table-row><table:table-cell table:number-columns-spanned="2">'
                   '<text:p>Wide cell</text:p></table:table-cell><table:covered-table-cell><text:p>gone</text:p>'
                   '</table:covered-table-cell></table:table-row></table:table></draw:frame>'
                   '<presentation:notes><draw:page-thumbnail/><draw:frame presentation:class="notes"><draw:text-box>'
                   '<text:p>Odp note <text:page-number>1</text:page-number></text:p></draw:text-box></draw:frame></presentation:notes>'
                   '</draw:page><draw:page draw:style-name="dp2"><draw:frame presentation:class="title">'
                   '<draw:text-box><text:p>Hidden page</text:p></draw:text-box></draw:frame></draw:page>'
                   '</office:presentation></office:body></office:document-content>') % ns
        data = io.BytesIO()
        with zipfile.ZipFile(data, "w") as archive:
            archive.writestr("content.xml", content)
        data.seek(0)
        with zipfile.ZipFile(data) as archive:
            got = oracle.read_odp(archive)
        self.assertEqual(got, [(1, "titles", "Odp title"), (1, "body", "Item  one styled"),
                               (1, "shapes", "Shape text"), (1, "tables", "Wide cell"),
                               (1, "notes", "Odp note ")])


class Matches(unittest.TestCase):
    deck = [(1, "titles", "Café naïve"), (1, "body", "A hyphenated word"),
            (1, "body", "Financial figures"), (1, "shapes", "This one is missing"),
            (1, "body", "ΑΒΓ δ 2²"), (1, "notes", "·–—"), (1, "body", "Kanji 漢字 Ok")]

    def test_known_answer(self):
        # Accents as separate marks after their letters, the i's dot gone
        # under the diaeresis, a word hyphenated at a line end, a ligature,
        # capitals where the deck has lower case, the Greek as typed.
        pdf = ("Cafe\u0301 na\u0131\u0308ve\n"
               "A hyphen-\nated word\n\ufb01nancial FIGURES\nαβγ Δ 22\nKanji ?? Ok\n")
        stats, missing = shares(self.deck, pdf)
        # "Café naïve" 9, "A hyphenated word" 15, "Financial figures" 16,
        # "This one is missing" 16, "ΑΒΓ δ 2²" 6, "Kanji Ok" 7; the notes
        # paragraph has no counted character and does not count.
        self.assertEqual(stats, {"titles": [9, 9], "body": [44, 44], "shapes": [16, 0]})
        self.assertEqual(missing, ["This one is missing"])

    def test_a_paragraph_must_stand_whole_and_in_order(self):
        stats, missing = shares([(1, "body", "first second")], "second first")
        self.assertEqual(stats, {"body": [11, 0]})
        stats, _ = shares([(1, "body", "first second")], "first\n\nsecond")
        self.assertEqual(stats, {"body": [11, 11]})


class CommandLine(unittest.TestCase):
    def run_oracle(self, *args, stdin=""):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "deck_text_coverage.py")
        return subprocess.run([sys.executable, script] + list(args), input=stdin.encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def test_min_json_and_bad_decks(self):
        with tempfile.TemporaryDirectory() as work:
            deck = os.path.join(work, "d.pptx")
            with open(deck, "wb") as out:
                out.write(pptx([slide([sp([para("Present text")], ph="title"),
                                       sp([para("Absent text")])])]).getvalue())
            ran = self.run_oracle("--json", deck, "-", stdin="present text")
            self.assertEqual(ran.returncode, 0)
            import json
            report = json.loads(ran.stdout)
            self.assertEqual(report["total"], {"chars": 21, "found": 11, "share": 52.4})
            self.assertEqual(report["missing"], [{"slide": 1, "kind": "shapes", "text": "Absent text"}])
            self.assertEqual(self.run_oracle("--min", "52", deck, "-", stdin="present text").returncode, 0)
            self.assertEqual(self.run_oracle("--min", "53", deck, "-", stdin="present text").returncode, 1)
            broken = os.path.join(work, "broken.pptx")
            with open(broken, "wb") as out:
                out.write(b"PK\x03\x04 not a zip")
            ran = self.run_oracle(broken, "-")
            self.assertEqual(ran.returncode, 2)
            self.assertIn(b"broken.pptx", ran.stderr)


if __name__ == "__main__":
    unittest.main()
