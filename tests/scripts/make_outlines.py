#!/usr/bin/env python3
"""Writes the outlines that the Unicode engines' typesetting tests read,
each NAME.rtf with its text in its code page's escapes (as RTF writers
write it): directions.rtf, right-to-left paragraphs (Hebrew, code page
1255, and Arabic, 1256) beside left-to-right ones, and thai.rtf, a long
paragraph of Thai (874) without blanks, built from the words and
syllables below, and digits.rtf, digits and ASCII punctuation inside
Hebrew, Arabic and Thai text. What each must show is in NAME.expect,
written by hand.
Writes into the folder given as the argument, or beside this script.

Usage: tests/scripts/make_outlines.py [OUTPUT_DIR]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The fonts of the outlines: \fN, its \fcharset and code page.
FONTS = ((0, 0, 1252), (1, 177, 1255), (2, 178, 1256), (3, 222, 874))

# A paragraph is its level (0 a title) and its pieces: a font and text.
DIRECTIONS = (
    (0, ((1, 'כיוונים '), (0, 'Directions'))),
    (1, ((1, 'שלום עולם'),)),
    (2, ((1, 'עברית'),)),
    (2, ((0, 'Left inside right'),)),
    (1, ((0, 'Hello world'),)),
    (1, ((1, 'אני אוהב '), (0, 'GNU Linux'), (1, ' מאוד'))),
    (0, ((0, 'Arabic'),)),
    (1, ((2, 'مرحبا بالعالم'),)),
    (1, ((0, 'Mixed: '), (2, 'العربية'), (0, ' with English'))),
    (1, ((2, 'السلام عليكم'),)),
)

# Thai words, their syllables apart by "-": the paragraph is them all,
# without blanks.
THAI_WORDS = (
    'เรา ชอบ อ่าน หนัง-สือ ภา-ษา ไทย ทุก วัน ครู ให้ คน กิน ข้าว ที่ บ้าน '
    'เขียน จด-หมาย ถึง เพื่อน ที่ อยู่ ไกล แม่ และ พ่อ ไป ทะ-เล กับ เพื่อน '
    'ใน เมือง ใหญ่ ที่ ร้อน มาก ฝน ตก ทุก เย็น เรา ดื่ม น้ำ เย็น '
    'ครู ชอบ ฟัง เรา อ่าน ภา-ษา ไทย ทุก เช้า คน ใน บ้าน สวย กิน ข้าว กับ แม่'
).split()
THAI = (
    (0, ((0, 'Thai'),)),
    (1, ((3, ''.join(w.replace('-', '') for w in THAI_WORDS)),)),
    (0, ((3, 'สรุป'),)),
)

# Digits and ASCII punctuation, braces and the backslash too, inside runs
# of the scripts whose fonts
# leave them to the main font.
DIGITS = (
    (0, ((0, 'Digits and punctuation'),)),
    (1, ((1, 'שנת 2024, יום טוב!'),)),
    (1, ((2, 'الصفحة (12) من 30%'),)),
    (1, ((3, 'ราคา 100 บาท, ใช่ไหม?'),)),
    (1, ((1, 'סוגריים {א} ולוכסן \\ ב'),)),
    # A straight double quote inside a word, as Hebrew abbreviations have it.
    (1, ((1, 'צה"ל ו-"מכבי" 7'),)),
    (1, ((2, 'قال "نعم" 5'),)),
)


def escaped(text, code_page):
    out = []
    for b in text.encode(f'cp{code_page}'):
        out.append(f"\\'{b:02x}" if b >= 0x80 or b in b'\\{}' else chr(b))
    return ''.join(out)


def outline(paragraphs):
    pages = dict((f, cp) for f, _, cp in FONTS)
    rtf = ['{\\rtf1\\ansi\\ansicpg1252\\deff0',
           '{\\fonttbl' + ''.join(f'{{\\f{f}\\fnil\\fcharset{c} Code page {cp};}}'
                                  for f, c, cp in FONTS) + '}',
           '{\\stylesheet{\\s1 Title;}{\\s2 Level 1;}{\\s3 Level 2;}}']
    for level, pieces in paragraphs:
        runs = ''.join(f'{{\\f{f} {escaped(t, pages[f])}}}' for f, t in pieces)
        rtf.append(f'\\pard\\plain \\s{level + 1} {runs}\\par')
    rtf.append('}')
    return '\n'.join(rtf) + '\n'


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    out = sys.argv[1] if len(sys.argv) == 2 else HERE
    for name, paragraphs in (('directions', DIRECTIONS), ('thai', THAI), ('digits', DIGITS)):
        with open(os.path.join(out, f'{name}.rtf'), 'w', encoding='ascii', newline='\n') as f:
            f.write(outline(paragraphs))


if __name__ == '__main__':
    main()
