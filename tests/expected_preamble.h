// The preamble every document begins with, written out by hand for the
// tests and the fuzz target to compare against.
#ifndef FOILSMITH_TESTS_EXPECTED_PREAMBLE_H_
#define FOILSMITH_TESTS_EXPECTED_PREAMBLE_H_

namespace foilsmith::testing {

// The 41 preamble lines every document starts with, written out by hand.
inline constexpr const char* kPreamble =
    "\\documentclass{beamer} %Converted by Foilsmith\n"
    "\\usepackage[T1]{fontenc}\n"
    "\\IfFileExists{lmodern.sty}{\\usepackage{lmodern}}{}\n"
    "\\usepackage{textcomp}\n"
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
