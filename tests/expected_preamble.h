// The preamble every document begins with, written out by hand for the
// tests and the fuzz target to compare against.
#ifndef FOILSMITH_TESTS_EXPECTED_PREAMBLE_H_
#define FOILSMITH_TESTS_EXPECTED_PREAMBLE_H_

namespace foilsmith::testing {

// The 52 preamble lines every document starts with, written out by hand.
inline constexpr const char* kPreamble =
    "\\documentclass{beamer} %Converted by Foilsmith\n"
    "\\usepackage[T1]{fontenc}\n"
    "\\IfFileExists{lmodern.sty}{\\usepackage{lmodern}}{}\n"
    "\\usepackage{textcomp}\n"
    "\\ifdefined\\pdfgentounicode\\ifnum\\pdfgentounicode=0 \\input{glyphtounicode}\\pdfgentounicode=1 \\fi\\begingroup\n"
    "\\def\\fsglyphs#1#2{\\ifx\\relax#1\\relax\\else\\pdfglyphtounicode{#1}{#2}\\expandafter\\fsglyphs\\fi}\n"
    "\\def\\fsops#1#2{\\fsglyphs{#1text}{#2}{#1display}{#2}{}{}}\n"
    "\\def\\fssizes#1#2{\\fsglyphs{#1big}{#2}{#1Big}{#2}{#1bigg}{#2}{#1Bigg}{#2}{}{}}\n"
    "\\fsglyphs{Delta}{0394}{Omega}{03A9}{permyriad}{2031}{discount}{2052}{naira}{20A6}{peso}{20B1}{published}{2117}{recipe}{211E}{quillbracketleft}{2045}{quillbracketright}{2046}{lessornotsimilar}{22E6}{greaterornotsimilar}{22E7}{hatwide}{02C6}{hatwider}{02C6}{hatwidest}{02C6}{tildewide}{02DC}{tildewider}{02DC}{tildewidest}{02DC}{}{}\n"
    "\\fsops{summation}{2211}\\fsops{product}{220F}\\fsops{coproduct}{2210}\\fsops{integral}{222B}\\fsops{contintegral}{222E}\\fsops{union}{22C3}\\fsops{intersection}{22C2}\\fsops{unionmulti}{2A04}\\fsops{unionsq}{2A06}\\fsops{logicaland}{22C0}\\fsops{logicalor}{22C1}\\fsops{circledot}{2A00}\\fsops{circleplus}{2A01}\\fsops{circlemultiply}{2A02}\n"
    "\\fssizes{parenleft}{0028}\\fssizes{parenright}{0029}\\fssizes{bracketleft}{005B}\\fssizes{bracketright}{005D}\\fssizes{braceleft}{007B}\\fssizes{braceright}{007D}\\fssizes{angbracketleft}{27E8}\\fssizes{angbracketright}{27E9}\\fssizes{floorleft}{230A}\\fssizes{floorright}{230B}\\fssizes{ceilingleft}{2308}\\fssizes{ceilingright}{2309}\\fssizes{slash}{002F}\\fssizes{backslash}{005C}\\fssizes{radical}{221A}\n"
    "\\endgroup\\fi\n"
    "\\ifpdf\\ifdefined\\pdfextension\\protected\\def\\fsliteral{\\pdfextension literal page}\\else\\protected\\def\\fsliteral{\\pdfliteral page}\\fi\\else\\ifdefined\\XeTeXrevision\\protected\\def\\fsliteral#1{\\special{pdf:literal direct #1}}\\else\\protected\\def\\fsliteral#1{}\\fi\\fi\n"
    "\\DeclareRobustCommand*{\\fschar}[2]{\\ifmmode\\else\\leavevmode\\fi\\fsliteral{/Span<</ActualText<FEFF#1>>>BDC}#2\\fsliteral{EMC}}\n"
    "\\pdfstringdefDisableCommands{\\def\\fschar#1#2{\\fsunits#1\\relax}\\def\\fsunits#1#2#3#4#5\\relax{\\unichar{\"#1#2#3#4}\\ifx\\relax#5\\relax\\else\\fsunits#5\\relax\\fi}}\n"
    "\\usepackage{dcolumn}\n"
    "\\newcolumntype{.}{D{.}{.}{-1}}\n"
    "\\newcolumntype{d}[1]{D{.}{.}{#1}}\n"
    "\\usetheme{Berkeley}\n"
    "\n"
    "\\newcommand{\\be}{\\begin{enumerate}[<+->]}\n"
    "\\newcommand{\\ee}{\\end{enumerate}}\n"
    "\\newcommand{\\bq}{\\begin{quote}}\n"
    "\\newcommand{\\eq}{\\end{quote}}\n"
    "\\newcommand{\\bd}{\\begin{description}[<+->]}\n"
    "\\newcommand{\\ed}{\\end{description}}\n"
    "\\newcommand{\\bi}{\\begin{itemize}[<+->]}\n"
    "\\newcommand{\\ei}{\\end{itemize}}\n"
    "\n"
    "\\title[]{TITLE}\n"
    "\\author{AUTHOR}\n"
    "\\institute{INSTITUTION}\n"
    "\\date{\\today}\n"
    "\n"
    "\\begin{document}\n"
    "\n"
    "\\begin{frame}\n"
    "   \\titlepage\n"
    "\\end{frame}\n"
    "\n"
    "\\begin{frame}\n"
    "   \\frametitle{Lecture Outline}\n"
    "   \\tableofcontents[pausesections]\n"
    "\\end{frame}\n"
    "\n"
    "\\AtBeginSection[] % Do nothing for \\section*\n"
    "{\n"
    "\\begin{frame}<beamer>\n"
    "\\frametitle{Outline}\n"
    "\\tableofcontents[currentsection]\n"
    "\\end{frame}}\n"
    "\n";

}  // namespace foilsmith::testing

#endif  // FOILSMITH_TESTS_EXPECTED_PREAMBLE_H_
