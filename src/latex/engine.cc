#include "latex/engine.h"

namespace foilsmith {
namespace {

// A script's language and the font that sets it, among the families of
// Debian's fonts-noto-core and fonts-noto-cjk, named as fontconfig and
// the engines' font loaders find them on any system that has them.
struct ScriptFont {
  unsigned script;
  std::string_view language;
  std::string_view font;
};

constexpr ScriptFont kScriptFonts[] = {
    {kArabicScript, "arabic", "Noto Sans Arabic"},
    {kHebrewScript, "hebrew", "Noto Sans Hebrew"},
    {kDevanagariScript, "hindi", "Noto Sans Devanagari"},
    {kThaiScript, "thai", "Noto Sans Thai"},
    {kKanaScript, "japanese", "Noto Sans CJK JP"},
    {kHangulScript, "korean", "Noto Sans CJK KR"},
    {kHanScript, "chinese", "Noto Sans CJK SC"},
};

// Reads one character of well-formed UTF-8 at `i`, advancing `i`; a
// malformed byte reads as itself (not in any script).
char32_t ReadCharacter(std::string_view text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? (lead & 0x07u) : more == 2 ? (lead & 0x0Fu) : more == 1 ? (lead & 0x1Fu) : lead;
  for (; more > 0 && i < text.size(); --more) {
    const unsigned char next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) break;
    c = (c << 6) | (next & 0x3Fu);
    ++i;
  }
  return c;
}

// Glyph names and their Unicode, defined with \pdfglyphtounicode within a
// group: \fsglyphs takes pairs up to an empty one; \fsops names an
// operator's text and display sizes, \fssizes a delimiter's four.
constexpr std::string_view kGlyphNames =
    "\\def\\fsglyphs#1#2{\\ifx\\relax#1\\relax\\else\\pdfglyphtounicode{#1}{#2}"
    "\\expandafter\\fsglyphs\\fi}\n"
    "\\def\\fsops#1#2{\\fsglyphs{#1text}{#2}{#1display}{#2}{}{}}\n"
    "\\def\\fssizes#1#2{\\fsglyphs{#1big}{#2}{#1Big}{#2}{#1bigg}{#2}{#1Bigg}{#2}{}{}}\n"
    "\\fsglyphs{Delta}{0394}{Omega}{03A9}{permyriad}{2031}{discount}{2052}{naira}{20A6}"
    "{peso}{20B1}{published}{2117}{recipe}{211E}{quillbracketleft}{2045}{quillbracketright}{2046}"
    "{lessornotsimilar}{22E6}"
    "{greaterornotsimilar}{22E7}{hatwide}{02C6}{hatwider}{02C6}{hatwidest}{02C6}"
    "{tildewide}{02DC}{tildewider}{02DC}{tildewidest}{02DC}{}{}\n"
    "\\fsops{summation}{2211}\\fsops{product}{220F}\\fsops{coproduct}{2210}"
    "\\fsops{integral}{222B}\\fsops{contintegral}{222E}\\fsops{union}{22C3}"
    "\\fsops{intersection}{22C2}\\fsops{unionmulti}{2A04}\\fsops{unionsq}{2A06}"
    "\\fsops{logicaland}{22C0}\\fsops{logicalor}{22C1}\\fsops{circledot}{2A00}"
    "\\fsops{circleplus}{2A01}\\fsops{circlemultiply}{2A02}\n"
    "\\fssizes{parenleft}{0028}\\fssizes{parenright}{0029}\\fssizes{bracketleft}{005B}"
    "\\fssizes{bracketright}{005D}\\fssizes{braceleft}{007B}\\fssizes{braceright}{007D}"
    "\\fssizes{angbracketleft}{27E8}\\fssizes{angbracketright}{27E9}"
    "\\fssizes{floorleft}{230A}\\fssizes{floorright}{230B}\\fssizes{ceilingleft}{2308}"
    "\\fssizes{ceilingright}{2309}\\fssizes{slash}{002F}\\fssizes{backslash}{005C}"
    "\\fssizes{radical}{221A}\n";

}  // namespace

std::string GlyphNameLines(Engine engine) {
  std::string lines;
  switch (engine) {
    case Engine::kPdfLatex:
      // Guarded, so that a TeX without the primitive still typesets.
      lines =
          "\\ifdefined\\pdfgentounicode\\ifnum\\pdfgentounicode=0 "
          "\\input{glyphtounicode}\\pdfgentounicode=1 \\fi\\begingroup\n";
      lines.append(kGlyphNames).append("\\endgroup\\fi\n");
      break;
    case Engine::kLuaLatex:
      // LuaTeX's own primitives, under pdfTeX's name within the group.
      lines =
          "\\begingroup\\protected\\def\\pdfglyphtounicode{\\pdfextension glyphtounicode}"
          "\\input{glyphtounicode}\n";
      lines.append(kGlyphNames).append("\\endgroup\\pdfvariable gentounicode=1\n");
      break;
    case Engine::kXeLatex:
      break;
  }
  return lines;
}

unsigned ScriptOf(char32_t c) {
  if (c < 0x0590) return 0;
  if (c <= 0x05FF) return kHebrewScript;
  if (c <= 0x08FF) {
    return c >= 0x0600 && (c <= 0x06FF || c >= 0x0750) ? static_cast<unsigned>(kArabicScript) : 0u;
  }
  if (c <= 0x097F) return kDevanagariScript;
  if (c >= 0x0E00 && c <= 0x0E7F) return kThaiScript;
  if (c < 0x1100) return 0;
  if (c <= 0x11FF) return kHangulScript;
  if (c < 0x2E80) return 0;
  if (c <= 0x303F) return kHanScript;  // radicals, ideographic description, CJK punctuation
  if (c <= 0x30FF) return kKanaScript;
  if (c >= 0x3130 && c <= 0x318F) return kHangulScript;
  if (c >= 0x31F0 && c <= 0x31FF) return kKanaScript;
  if (c >= 0x3400 && c <= 0x4DBF) return kHanScript;
  if (c >= 0x4E00 && c <= 0x9FFF) return kHanScript;
  if (c >= 0xA8E0 && c <= 0xA8FF) return kDevanagariScript;
  if (c >= 0xAC00 && c <= 0xD7FF) return kHangulScript;
  if (c >= 0xF900 && c <= 0xFAFF) return kHanScript;
  if (c >= 0xFB1D && c <= 0xFB4F) return kHebrewScript;
  if (c >= 0xFB50 && c <= 0xFDFF) return kArabicScript;
  if (c >= 0xFE30 && c <= 0xFE4F) return kHanScript;
  if (c >= 0xFE70 && c <= 0xFEFF) return kArabicScript;
  if (c >= 0xFF00 && c <= 0xFF60) return kHanScript;  // full-width forms
  if (c >= 0xFF61 && c <= 0xFF9F) return kKanaScript;  // half-width katakana
  if (c >= 0xFFA0 && c <= 0xFFDC) return kHangulScript;
  if (c >= 0x20000 && c <= 0x3FFFF) return kHanScript;
  return 0;
}

StrongDirection StrongDirectionOf(char32_t c) {
  using D = StrongDirection;
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? D::kLeftToRight : D::kNeither;
  }
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA ? D::kLeftToRight : D::kNeither;
  if (c < 0x0300) return c == 0xD7 || c == 0xF7 ? D::kNeither : D::kLeftToRight;
  if (c < 0x0370) return D::kNeither;  // combining accents
  if (c < 0x0590) return D::kLeftToRight;  // Greek, Cyrillic, Armenian
  if (c < 0x0900) {
    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic: their
    // letters; the Arabic digits are numbers, the marks follow a letter.
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return D::kNeither;
    if ((c >= 0x0591 && c <= 0x05C7) || (c >= 0x0610 && c <= 0x061A) ||
        (c >= 0x064B && c <= 0x065F)) {
      return D::kNeither;
    }
    return D::kRightToLeft;
  }
  if (c < 0x2000) return D::kLeftToRight;  // Indic, Thai, Georgian, Hangul jamo, Latin and Greek extended
  if (c < 0x2C00) return D::kNeither;      // punctuation, symbols, arrows, mathematics
  if (c < 0x2E00) return D::kLeftToRight;
  if (c < 0x3040) {
    // CJK punctuation and symbols, but the iteration marks and Hangzhou
    // numerals, which are letters.
    return (c >= 0x3005 && c <= 0x3007) || (c >= 0x3021 && c <= 0x3029) ? D::kLeftToRight
                                                                       : D::kNeither;
  }
  if (c < 0xD800) return D::kLeftToRight;  // kana, ideographs, Yi, hangul
  if (c < 0xF900) return D::kNeither;      // surrogates, private use
  if (c < 0xFB1D) return D::kLeftToRight;  // compatibility ideographs, Latin ligatures
  if (c < 0xFE00) return D::kRightToLeft;  // Hebrew and Arabic presentation forms
  if (c < 0xFE70) return D::kNeither;      // variation selectors, CJK and small forms
  if (c < 0xFEFF) return D::kRightToLeft;  // Arabic presentation forms B
  if (c < 0xFF21) return D::kNeither;
  if (c < 0x10000) {
    return (c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFFDC)
               ? D::kLeftToRight
               : D::kNeither;
  }
  if ((c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) return D::kRightToLeft;
  if (c >= 0x1F000 && c <= 0x1FBFF) return D::kNeither;  // emoji and other symbols
  return c <= 0x10FFFF ? D::kLeftToRight : D::kNeither;
}

void AddScriptsOf(std::string_view text, unsigned& scripts) {
  for (size_t i = 0; i < text.size();) {
    // ASCII, the most of most texts, is in none of them.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    scripts |= ScriptOf(ReadCharacter(text, i));
  }
}

std::string_view LanguageOf(unsigned script, unsigned scripts) {
  if (script == kHanScript) {
    if (scripts & kKanaScript) script = kKanaScript;
    else if (scripts & kHangulScript) script = kHangulScript;
  }
  for (const ScriptFont& s : kScriptFonts) {
    if (s.script == script) return s.language;
  }
  return {};
}

namespace {

// Whether babel's lines end the preamble rather than follow the fonts:
// XeTeX sets right-to-left paragraphs through the bidi package, which
// must come after the packages it adapts.
bool BabelEndsPreamble(Engine engine, unsigned scripts) {
  return engine == Engine::kXeLatex && (scripts & kRightToLeftParagraphs) != 0;
}

// The lines of babel and the languages of `scripts` (none), with their
// fonts and line breaking.
std::string BabelLines(Engine engine, unsigned scripts);

}  // namespace

std::string EnginePreamble(Engine engine, unsigned scripts) {
  if (!IsUnicodeEngine(engine)) return {};
  const bool lua = engine == Engine::kLuaLatex;
  // Beamer sets its text in the sans-serif family. Noto covers Latin,
  // Greek and Cyrillic; where it is missing, DejaVu does, and without
  // either the engine's default (Latin Modern) stands.
  std::string lines = "\\usepackage{fontspec}\n";
  if (lua) {
    // What Noto Sans lacks (symbols, historic scripts such as Gothic)
    // LuaTeX takes from the Noto fonts that have it, those of them that
    // are there: a fallback font that is missing would stop the engine.
    lines += "\\def\\foilsmithextra{}";
    for (std::string_view font : {"Noto Sans Symbols", "Noto Sans Symbols2", "Noto Sans Math",
                                  "Noto Sans Gothic"}) {
      lines.append("\\IfFontExistsTF{").append(font).append("}{\\edef\\foilsmithextra{");
      lines.append("\\foilsmithextra\"").append(font).append(":mode=node;\",}}{}");
    }
    // Emoji in the colour font, which only HarfBuzz (LuaHBTeX's) draws, as
    // pictures, a sequence of them as one. \fsemoji{HEX}{emoji} gives the
    // PDF its text too: \fschar's, on an invisible full stop before it,
    // since a reader takes a span's text only where the span draws a
    // character.
    lines +=
        "\\let\\foilsmithemoji\\relax\\IfFontExistsTF{Noto Color Emoji}{\\ifnum\\directlua{"
        "tex.sprint(luaotfload.harfbuzz and 1 or 0)}=1 \\newfontfamily\\foilsmithemoji{Noto Color Emoji}"
        "[Renderer=HarfBuzz]\\fi}{}"
        "\\protected\\def\\fsemoji#1#2{\\fschar{#1}{\\rlap{\\pdfextension literal direct{3 Tr}."
        "\\pdfextension literal direct{0 Tr}}}{\\foilsmithemoji#2}}";
    lines +=
        "\n\\directlua{luaotfload.add_fallback(\"foilsmithextra\", {\\foilsmithextra})}\n"
        "\\IfFontExistsTF{Noto Sans}{\\setsansfont{Noto Sans}[RawFeature={fallback=foilsmithextra}]}"
        "{\\IfFontExistsTF{DejaVu Sans}{\\setsansfont{DejaVu Sans}}{}}\n"
        "\\IfFontExistsTF{Noto Serif}{\\setmainfont{Noto Serif}[RawFeature={fallback=foilsmithextra}]}"
        "{\\IfFontExistsTF{DejaVu Serif}{\\setmainfont{DejaVu Serif}}{}}\n";
  } else {
    lines +=
        "\\IfFontExistsTF{Noto Sans}{\\setsansfont{Noto Sans}}"
        "{\\IfFontExistsTF{DejaVu Sans}{\\setsansfont{DejaVu Sans}}{}}\n"
        "\\IfFontExistsTF{Noto Serif}{\\setmainfont{Noto Serif}}"
        "{\\IfFontExistsTF{DejaVu Serif}{\\setmainfont{DejaVu Serif}}{}}\n";
  }
  lines += GlyphNameLines(engine);
  if (!BabelEndsPreamble(engine, scripts)) lines += BabelLines(engine, scripts);
  return lines;
}

std::string EnginePreambleEnd(Engine engine, unsigned scripts) {
  if (!BabelEndsPreamble(engine, scripts)) return {};
  std::string lines = BabelLines(engine, scripts);
  // Within a frame, Beamer's covered text made visible: the marks that
  // would move it off the page do nothing.
  lines.append("\\makeatletter\\newcommand").append(kWholeFrameCommand);
  lines += "{\\let\\pgfsys@begininvisible\\relax\\let\\pgfsys@endinvisible\\relax}\\makeatother\n";
  return lines;
}

namespace {

std::string BabelLines(Engine engine, unsigned scripts) {
  if (scripts == 0) return {};
  const bool lua = engine == Engine::kLuaLatex;
  const bool rtl_paragraphs = (scripts & kRightToLeftParagraphs) != 0;
  std::string lines;
  // Each other script is a language of babel's, with its font, its
  // direction and its line breaking; the writer marks its runs with
  // \foreignlanguage. babel's bidi setting sets right-to-left runs right
  // to left: "basic" is LuaTeX's own, "default" XeTeX's, and "bidi-r"
  // XeTeX's through the bidi package, which sets paragraphs so too.
  if (rtl_paragraphs && !lua) {
    lines += "\\usepackage[bidi=bidi-r]{babel}\n";
  } else if (rtl_paragraphs) {
    // babel's layout of lists sets a list begun right to left with its
    // bullets on the right and its levels indented from the right.
    lines += "\\usepackage[bidi=basic,layout=lists]{babel}\n";
  } else if (scripts & (kArabicScript | kHebrewScript)) {
    lines += lua ? "\\usepackage[bidi=basic]{babel}\n" : "\\usepackage[bidi=default]{babel}\n";
  } else {
    lines += "\\usepackage{babel}\n";
  }
  lines += "\\babelprovide[import,main]{english}\n";
  if (rtl_paragraphs) {
    // The language of a right-to-left paragraph: Hebrew's direction, and
    // no font of its own, so that the main font sets what is not marked
    // as Arabic or Hebrew in it. A list set left to right inside one set
    // right to left is not mirrored as it is (babel leaves it so).
    lines.append("\\babelprovide[import=he]{").append(kRightToLeftLanguage).append("}\n");
  }
  if (rtl_paragraphs && lua) {
    lines +=
        "\\makeatletter\\def\\bbl@listparshape#1#2#3{\\parshape #1 #2 #3 "
        "\\ifnum\\bbl@getluadir{page}=\\bbl@getluadir{par}\\shapemode\\z@"
        "\\else\\shapemode\\tw@\\fi}\\makeatother\n";
  }
  // Noto's Arabic, Hebrew and Thai fonts leave the digits and most ASCII
  // punctuation to the main font, which a run of them holds too (its
  // blanks, digits and punctuation go with it): under LuaTeX they fall
  // back to the main font's glyphs, rather than go missing.
  constexpr unsigned kWithoutAscii = kArabicScript | kHebrewScript | kThaiScript;
  if (lua && (scripts & kWithoutAscii)) {
    lines +=
        R"(\IfFontExistsTF{Noto Sans}{\directlua{luaotfload.add_fallback("foilsmithmain", )"
        R"({"Noto Sans:mode=node;"})}}{\IfFontExistsTF{DejaVu Sans}{\directlua{)"
        R"(luaotfload.add_fallback("foilsmithmain", {"DejaVu Sans:mode=node;"})}}{)"
        R"(\directlua{luaotfload.add_fallback("foilsmithmain", {})}}})"
        "\n";
  }
  for (const ScriptFont& s : kScriptFonts) {
    if (!(scripts & s.script) || LanguageOf(s.script, scripts) != s.language) continue;
    const std::string font(s.font);
    // Devanagari's conjuncts need HarfBuzz under LuaTeX; XeTeX always
    // shapes with it.
    const std::string options = !lua                           ? ""
                                : s.script == kDevanagariScript ? "[Renderer=HarfBuzz]"
                                : (s.script & kWithoutAscii)    ? "[RawFeature={fallback=foilsmithmain}]"
                                                                : "";
    // LuaTeX breaks Thai between words where its patterns (Debian's
    // texlive-lang-other) allow, as babel's Thai sets it up; XeTeX by
    // the ICU rules below.
    const std::string_view provide = lua && s.script == kThaiScript ? "[import,hyphenrules=thai]{"
                                                                     : "[import]{";
    lines.append("\\babelprovide").append(provide).append(s.language).append("}\n");
    lines.append("\\IfFontExistsTF{").append(font).append("}{");
    lines.append("\\babelfont[").append(s.language).append("]{rm}").append(options);
    lines.append("{").append(font).append("}");
    lines.append("\\babelfont[").append(s.language).append("]{sf}").append(options);
    lines.append("{").append(font).append("}}{}\n");
  }
  // Under XeTeX, which has no fallback fonts, the same characters are set
  // in the main font by character classes, switched on within those
  // languages' runs alone.
  if (!lua && (scripts & kWithoutAscii)) {
    lines +=
        "\\IfFontExistsTF{Noto Sans}{\\newfontfamily\\foilsmithmainfont{Noto Sans}}"
        "{\\IfFontExistsTF{DejaVu Sans}{\\newfontfamily\\foilsmithmainfont{DejaVu Sans}}"
        "{\\let\\foilsmithmainfont\\relax}}\n"
        "\\newXeTeXintercharclass\\foilsmithascii\n"
        "\\makeatletter\\count@=`!\\loop\\XeTeXcharclass\\count@=\\foilsmithascii"
        "\\ifnum\\count@<`@\\advance\\count@ 1 \\repeat\n"
        "\\XeTeXcharclass`[=\\foilsmithascii \\XeTeXcharclass`]=\\foilsmithascii "
        "\\XeTeXcharclass`^=\\foilsmithascii \\XeTeXcharclass`_=\\foilsmithascii "
        "\\XeTeXcharclass``=\\foilsmithascii \\XeTeXcharclass`|=\\foilsmithascii "
        "\\XeTeXcharclass`~=\\foilsmithascii \\XeTeXcharclass`\\{=\\foilsmithascii "
        "\\XeTeXcharclass`\\}=\\foilsmithascii \\XeTeXcharclass`\\\\=\\foilsmithascii"
        "\\makeatother\n"
        "\\XeTeXinterchartoks 0 \\foilsmithascii={\\begingroup\\foilsmithmainfont}"
        "\\XeTeXinterchartoks 4095 \\foilsmithascii={\\begingroup\\foilsmithmainfont}\n"
        "\\XeTeXinterchartoks \\foilsmithascii 0={\\endgroup}"
        "\\XeTeXinterchartoks \\foilsmithascii 4095={\\endgroup}\n";
    for (const ScriptFont& s : kScriptFonts) {
      if (!(scripts & s.script & kWithoutAscii)) continue;
      lines.append("\\addto\\extras").append(s.language).append("{\\XeTeXinterchartokenstate=1 }");
      lines.append("\\addto\\noextras").append(s.language).append("{\\XeTeXinterchartokenstate=0 }\n");
    }
  }
  // XeTeX breaks lines between ideographs, and between Thai words, by
  // the ICU break rules of a locale; LuaTeX's babel does it for the CJK
  // languages itself.
  if (!lua && (scripts & (kThaiScript | kHanScript | kKanaScript | kHangulScript))) {
    lines += "\\XeTeXlinebreaklocale \"";
    lines += scripts & kKanaScript ? "ja" : scripts & kHangulScript ? "ko" : scripts & kHanScript ? "zh" : "th";
    lines += "\"\n\\XeTeXlinebreakskip=0pt plus 1pt\n";
  }
  return lines;
}

}  // namespace

}  // namespace foilsmith
