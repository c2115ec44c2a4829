#!/usr/bin/env python3
"""Writes an outline for each code page an outline's fonts can declare
(NAME.rtf, its text written as that code page's escapes, as RTF writers
write it) and beside it the text it says (NAME.txt, UTF-8, one line a
paragraph: "title: " or the level and ": ", then the text), from the
phrases below and Python's own codecs. Writes into the folder given as the
argument, or beside this script.

Bytes of the upper half are written as "\\'hh" escapes, and so are the
backslash and the braces, whatever byte of a character they are. In the
outlines marked "raw trail", the other trail bytes of the ASCII range stay
raw, as many writers leave them; elsewhere every byte of a double-byte
character is an escape.

Usage: tests/codepages/make_outlines.py [OUTPUT_DIR]
"""
import itertools
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))

# name, \fcharset, code page, whether raw trail bytes stay raw, the title,
# the bullets (level, text), a second title. The outline without a
# \fcharset declares its code page for the whole document (\ansicpg)
# instead.
OUTLINES = (
    ('central_european', 238, 1250, False, 'Równania różniczkowe',
     ((1, 'Zażółć gęślą jaźń'), (1, 'Łódź, Kraków, Gdańsk i Wrocław'),
      (2, 'Příliš žluťoučký kůň úpěl ďábelské ódy'), (2, 'Árvíztűrő tükörfúrógép')),
     'Ściśle tajne: Śląsk'),
    ('cyrillic', None, 1251, False, 'Введение в анализ',
     ((1, 'Съешь же ещё этих мягких французских булок'), (1, 'Ґанок, їжак, єнот'),
      (2, 'Љубав, Његош, Ђак, Џеп')),
     'ЖЭЮЯ — 2024 г.'),
    ('greek', 161, 1253, False, 'Θεωρία αριθμών',
     ((1, 'Η γλώσσα μου έδωσαν ελληνική'), (1, 'Ά, ΐ, ΰ, ϊ, ϋ και ς'),
      (2, 'Ψυχή, Ωκεανός, Ξένος')),
     'Άλγεβρα € 10'),
    ('turkish', 162, 1254, False, 'İstanbul ve Iğdır',
     ((1, 'Pijamalı hasta yağız şoföre çabucak güvendi'), (1, 'Ğ ğ İ ı Ş ş Ç ç Ö ö Ü ü'),
      (2, 'Ağaç, dağ, ışık')),
     'Sonuç'),
    ('hebrew', 177, 1255, False, 'מבוא לאלגברה',
     ((1, 'שלום עולם'), (1, 'אבגדהוזחטיכלמנסעפצקרשת ךםןףץ'),
      (2, 'מחיר: 5 ₪'), (2, 'שָׁלוֹם')),
     'סיכום'),
    ('arabic', 178, 1256, False, 'مقدمة في الرياضيات',
     ((1, 'مرحبا بالعالم'), (1, 'لماذا؟ لأن، ببساطة؛ هكذا'),
      (2, 'پ چ ژ گ')),
     'خلاصة'),
    ('baltic', 186, 1257, False, 'Latviešu valoda',
     ((1, 'Įlinkęs šaltis ūmai žąsis'), (1, 'Ģērbj ķēniņš ļauno čūsku'),
      (2, 'Õun, äär, öö, üks')),
     'Išvados'),
    ('vietnamese', 163, 1258, False, 'Tiếng nói',
     ((1, 'Tiếng Việt: Đường đến trường'), (1, 'Ăn quả nhớ kẻ trồng cây'),
      (2, 'Học, học nữa, học mãi')),
     'Kết thúc'),
    ('thai', 222, 874, False, 'ภาษาไทย',
     ((1, 'สวัสดีครับ'), (1, 'เป็นมนุษย์สุดประเสริฐเลิศคุณค่า'),
      (2, 'เลขไทย ๑๒๓')),
     'สรุป'),
    ('japanese', 128, 932, True, '日本語の表示',
     ((1, 'ソフトウェアの機能'), (1, '予定表：十一月'),
      (2, 'ｶﾀｶﾅ と カタカナ'), (2, 'ポイント①')),
     '結論'),
    ('simplified_chinese', 134, 936, False, '简体中文',
     ((1, '你好，世界'), (1, '数学与计算机科学'),
      (2, '乗坐丂丄')),
     '总结'),
    ('korean', 129, 949, False, '한국어 소개',
     ((1, '안녕하세요, 세계'), (1, '다람쥐 헌 쳇바퀴에 타고파'),
      (2, '똠방각하 펲시콜라')),
     '결론'),
    ('traditional_chinese', 136, 950, True, '繁體中文',
     ((1, '許功蓋的程式'), (1, '數學與電腦科學'),
      (2, '結論：成功')),
     '總結'),
)


def encode(text, code_page):
    """The bytes of `text` in the code page; a character it has no byte
    for is written as its base letter and the combining marks that it
    takes apart into (as Vietnamese writes its tones)."""
    codec = f'cp{code_page}'
    out = b''
    for c in text:
        try:
            out += c.encode(codec)
            continue
        except UnicodeEncodeError:
            pass
        base, *marks = unicodedata.normalize('NFD', c)
        for order in itertools.permutations(marks):
            for k in range(len(order), -1, -1):
                head = unicodedata.normalize('NFC', base + ''.join(order[:k]))
                try:
                    data = head.encode(codec) + ''.join(order[k:]).encode(codec)
                except UnicodeEncodeError:
                    continue
                if unicodedata.normalize('NFC', data.decode(codec)) == c:
                    break
            else:
                continue
            out += data
            break
        else:
            sys.exit(f'{code_page} has no bytes for {c!r}')
    return out


def escaped(data, code_page, raw_trail):
    """The RTF text of the bytes `data`."""
    out = []
    trail = False  # the byte read now is the trail of a pair
    for b in data:
        if b >= 0x80 or b in b'\\{}':
            out.append(f"\\'{b:02x}")
        elif trail and not raw_trail:
            out.append(f"\\'{b:02x}")
        else:
            out.append(chr(b))
        if trail:
            trail = False
        elif b >= 0x80:
            try:
                bytes([b]).decode(f'cp{code_page}')
            except UnicodeDecodeError:
                trail = True
    return ''.join(out)


def outline(name, charset, code_page, raw_trail, title, bullets, second):
    def text(t):
        return escaped(encode(t, code_page), code_page, raw_trail)

    document = 1252 if charset else code_page
    declared = f'\\fcharset{charset}' if charset else ''
    rtf = [
        f'{{\\rtf1\\ansi\\ansicpg{document}\\deff0',
        '{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}'
        f'{{\\f1\\fnil{declared} Code page {code_page};}}}}',
        '{\\stylesheet{\\s1 Title;}{\\s2 Level 1;}{\\s3 Level 2;}}',
    ]
    said = []
    for level, t in ((0, title),) + bullets + ((0, second),):
        style = 1 if level == 0 else level + 1
        size = 48 if level == 0 else 32
        rtf.append(f'\\pard\\plain \\s{style} {{\\f1\\fs{size} {text(t)}\\par}}')
        shown = encode(t, code_page).decode(f'cp{code_page}')
        said.append(('title' if level == 0 else str(level)) + ': ' + shown)
    rtf.append('}')
    data = encode(title + ''.join(t for _, t in bullets) + second, code_page)
    # (Korean's trail bytes are never a backslash or a brace.)
    if code_page in (932, 936, 950) and not any(
            data[k] in b'\\{}' for k in range(1, len(data)) if data[k - 1] >= 0x80):
        sys.exit(f'{name}: no pair with a trail byte that is a backslash or a brace')
    return '\n'.join(rtf) + '\n', '\n'.join(said) + '\n'


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    out = sys.argv[1] if len(sys.argv) == 2 else HERE
    for row in OUTLINES:
        rtf, said = outline(*row)
        for extension, content in (('rtf', rtf), ('txt', said)):
            with open(os.path.join(out, f'{row[0]}.{extension}'), 'w', encoding='utf-8',
                      newline='\n') as f:
                f.write(content)


if __name__ == '__main__':
    main()
