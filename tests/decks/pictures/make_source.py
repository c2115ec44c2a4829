#!/usr/bin/env python3
"""Writes kinds.fodp, the flat OpenDocument source of the deck of every
kind of picture, with its pictures inside it:

  a picture of each format (PNG, JPEG, GIF, BMP, TIFF, SVG, WMF, EMF,
  PDF), each on a slide of its own with a line of text under it; a
  cropped one; two side by side; one beside a list; one that fills the
  slide; one inside a group; one with alternate text.

Every raster has a size no other one has, so that `pdfimages -list` tells
which it is; every drawing has a colour no other one has, so that the page
it is drawn on tells which it is. PNG, JPEG and TIFF are rendered from a
small PDF by pdftocairo (poppler-utils); BMP and GIF are written here;
WMF and EMF are saved by LibreOffice from an SVG.

Usage: python3 make_source.py  (in this folder; make_fixtures.sh runs it)
"""
import base64
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# The slides, in order: (title, what is on it). Sizes and colours are what
# tests/typeset_deck_pictures.sh looks for.
RASTERS = {  # name: (format, width, height)
    "png": ("png", 41, 21),
    "jpeg": ("jpeg", 42, 22),
    "gif": ("gif", 43, 23),
    "bmp": ("bmp", 44, 24),
    "tiff": ("tiff", 45, 25),
    "cropped": ("png", 46, 26),
    "left": ("png", 47, 27),
    "right": ("png", 48, 28),
    "list": ("png", 49, 29),
    "full": ("png", 64, 36),
    "group": ("png", 51, 31),
    "alt": ("png", 52, 32),
}
DRAWINGS = {  # name: (format, colour)
    "svg": ("svg", "20a040"),
    "wmf": ("wmf", "e06010"),
    "emf": ("emf", "8020c0"),
    "pdf": ("pdf", "1080c0"),
}
# Two colours for the rasters, so that a picture has something to crop.
RASTER_COLOURS = ((0xC0, 0x30, 0x30), (0xF0, 0xE0, 0x40))


def pixels(width, height):
    """Left half the first colour, right half the second."""
    return [[RASTER_COLOURS[0] if x < width // 2 else RASTER_COLOURS[1]
             for x in range(width)] for _ in range(height)]


def pdf_of(width_pt, height_pt, colour, halves=False):
    """A one-page PDF filled with COLOUR (or the two raster colours)."""
    def rgb(c):
        return " ".join("%.3f" % (v / 255) for v in c)
    if halves:
        w = width_pt / 2
        content = "%s rg 0 0 %g %g re f %s rg %g 0 %g %g re f" % (
            rgb(RASTER_COLOURS[0]), w, height_pt, rgb(RASTER_COLOURS[1]), w, w, height_pt)
    else:
        c = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
        content = "1 1 1 rg 0 0 %g %g re f %s rg %g %g %g %g re f" % (
            width_pt, height_pt, rgb(c), width_pt * 0.1, height_pt * 0.1,
            width_pt * 0.8, height_pt * 0.8)
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %g %g] /Contents 4 0 R /Resources << >> >>"
        % (width_pt, height_pt),
        "<< /Length %d >>\nstream\n%s\nendstream" % (len(content) + 1, content),
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (i, body.encode())
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for o in offsets:
        out += b"%010d 00000 n \n" % o
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return bytes(out)


def bmp(width, height):
    rows = []
    stride = (width * 3 + 3) & ~3
    for row in reversed(pixels(width, height)):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows.append(line + b"\0" * (stride - len(line)))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data),
                         2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 54) + header + data


def gif(width, height):
    """Two colours; every pixel sent after a clear code, so that the codes
    stay three bits wide (no LZW compressor needed)."""
    palette = list(RASTER_COLOURS) + [(255, 255, 255), (0, 0, 0)]
    clear, end = 4, 5
    codes = []
    for row in pixels(width, height):
        for p in row:
            codes += [clear, RASTER_COLOURS.index(p)]
    codes.append(end)
    bits = count = 0
    packed = bytearray()
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            packed.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        packed.append(bits & 0xFF)
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF1, 0, 0))
    for c in palette:
        out += bytes(c)
    out += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02"
    for i in range(0, len(packed), 255):
        chunk = packed[i:i + 255]
        out += bytes((len(chunk),)) + chunk
    out += b"\x00;"
    return bytes(out)


def rendered(work, fmt, width, height):
    """PNG, JPEG or TIFF of WIDTH x HEIGHT pixels, rendered from a PDF."""
    source = os.path.join(work, "halves.pdf")
    with open(source, "wb") as f:
        f.write(pdf_of(width, height, None, halves=True))
    flag = {"png": "-png", "jpeg": "-jpeg", "tiff": "-tiff"}[fmt]
    base = os.path.join(work, "out")
    subprocess.run(["pdftocairo", flag, "-scale-to-x", str(width), "-scale-to-y",
                    str(height), "-singlefile", source, base], check=True)
    ext = {"png": ".png", "jpeg": ".jpg", "tiff": ".tif"}[fmt]
    with open(base + ext, "rb") as f:
        return f.read()


def svg(colour):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="160" height="80" '
            'viewBox="0 0 160 80"><rect x="10" y="10" width="140" height="60" '
            'fill="#%s"/></svg>' % colour).encode()


def metafile(work, fmt, colour):
    """WMF or EMF: the SVG of COLOUR saved by LibreOffice."""
    source = os.path.join(work, "drawing.svg")
    with open(source, "wb") as f:
        f.write(svg(colour))
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                    "--convert-to", fmt, "--outdir", work, source],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(work, "drawing." + fmt), "rb") as f:
        return f.read()


def picture_bytes(work, name):
    if name in RASTERS:
        fmt, w, h = RASTERS[name]
        if fmt == "bmp":
            return bmp(w, h)
        if fmt == "gif":
            return gif(w, h)
        return rendered(work, fmt, w, h)
    fmt, colour = DRAWINGS[name]
    if fmt == "svg":
        return svg(colour)
    if fmt == "pdf":
        return pdf_of(160, 80, colour)
    return metafile(work, fmt, colour)


def frame(data, x, y, w, h, style="standard", inner=""):
    return ('<draw:frame draw:style-name="%s" draw:layer="layout" svg:x="%gcm" '
            'svg:y="%gcm" svg:width="%gcm" svg:height="%gcm"><draw:image>'
            '<office:binary-data>%s</office:binary-data></draw:image>%s</draw:frame>'
            % (style, x, y, w, h, base64.b64encode(data).decode(), inner))


def title(text):
    return ('<draw:frame presentation:style-name="pr1" draw:layer="layout" '
            'presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="24cm" '
            'svg:height="2.5cm"><draw:text-box><text:p>%s</text:p></draw:text-box>'
            '</draw:frame>' % text)


def text_box(text, x=2, y=13, w=24, h=1.5):
    return ('<draw:frame draw:layer="layout" svg:x="%gcm" svg:y="%gcm" svg:width="%gcm" '
            'svg:height="%gcm"><draw:text-box><text:p>%s</text:p></draw:text-box>'
            '</draw:frame>' % (x, y, w, h, text))


def page(n, body):
    return ('<draw:page draw:name="page%d" draw:style-name="dp1" draw:master-page-name='
            '"Default" presentation:presentation-page-layout-name="AL1">%s</draw:page>\n'
            % (n, body))


def main():
    with tempfile.TemporaryDirectory() as work:
        data = {name: picture_bytes(work, name) for name in list(RASTERS) + list(DRAWINGS)}
    pages = []
    for name, label in (("png", "PNG"), ("jpeg", "JPEG"), ("gif", "GIF"), ("bmp", "BMP"),
                        ("tiff", "TIFF"), ("svg", "SVG"), ("wmf", "WMF"), ("emf", "EMF"),
                        ("pdf", "PDF")):
        pages.append(title("A %s picture" % label) + frame(data[name], 8, 4, 12, 8) +
                     text_box("Words under the %s picture" % label))
    pages.append(title("A cropped picture") + frame(data["cropped"], 8, 4, 12, 8, "gr1") +
                 text_box("Words under the cropped picture"))
    pages.append(title("Two side by side") + frame(data["left"], 2, 4, 11, 7) +
                 frame(data["right"], 15, 4, 11, 7) +
                 text_box("Words under the two pictures"))
    pages.append(
        title("A picture beside a list") + frame(data["list"], 2, 4, 12, 8) +
        '<draw:frame presentation:style-name="pr2" draw:layer="layout" '
        'presentation:class="outline" svg:x="15cm" svg:y="4cm" svg:width="11cm" '
        'svg:height="8cm"><draw:text-box><text:list><text:list-item><text:p>The list '
        'beside the picture</text:p></text:list-item><text:list-item><text:p>Its second '
        'point</text:p></text:list-item></text:list></draw:text-box></draw:frame>')
    pages.append(frame(data["full"], 0, 0, 28, 15.75) + title("A picture filling the slide") +
                 text_box("Words over the full picture", 2, 13, 24, 1.5))
    pages.append(title("A picture in a group") + "<draw:g>" +
                 frame(data["group"], 8, 4, 12, 7) +
                 text_box("Words in the group", 8, 11.5, 12, 1.5) + "</draw:g>")
    pages.append(title("A picture with alternate text") +
                 frame(data["alt"], 8, 4, 12, 8, inner="<svg:title>Sales by month</svg:title>"
                       "<svg:desc>Bars of the sales in each month</svg:desc>") +
                 text_box("Words under the described picture"))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "pictures.fodp"), encoding="utf-8") as f:
        template = f.read()
    head = template[:template.index("<office:body>")]
    with open(os.path.join(here, "kinds.fodp"), "w", encoding="utf-8") as f:
        f.write(head)
        f.write("<office:body>\n <office:presentation>\n")
        for n, body in enumerate(pages, 1):
            f.write(page(n, body))
        f.write(" </office:presentation>\n </office:body>\n</office:document>\n")


if __name__ == "__main__":
    sys.exit(main())
