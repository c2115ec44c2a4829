#!/usr/bin/env bash
# Typesets one outline fixture: converts it with the foilsmith binary, runs
# pdflatex (or the ENGINE given) on the result (twice, as the outline
# frames need) and checks it
# against the lines of NAME.expect beside the fixture:
#   title: TEXT   a frame title as it typesets, in frame order ("title:"
#                 alone for an empty one)
#   text: TEXT    other text the slides must show
#   pages: N      the exact page count: one page per uncovering step
#   option: ARG   an argument for the command line (the fixture's name
#                 follows them); without any, the dialogue converts it
#   page1: TEXT   text the title page must show
#   shape: W:H    the pages' shape, within 1%
#   show: notes   typeset with the notes shown (Beamer's "show notes")
#   absent: TEXT  text the slides must not show
#   report: N     slide N is reported set below the readable size (none
#                 may be reported but these)
#   rtl: TEXT, ltr: TEXT, nested: A > B, order: W1 W2, steps: A < B
#                 where lines stand: the paragraph of TEXT set right to
#                 left (its words on the right half, its bullet right of
#                 them) or left to right, B a level below A, W1 left of W2
#                 on one line, B uncovered after A (lines_on_page.pl);
#                 checked under lualatex,
#                 which sets right-to-left paragraphs so, on a copy of the
#                 document with its bullets set as "•"
#   breaks: WORDS a long paragraph broken into lines only between its
#                 words ("|") or their syllables ("-") (lines_on_page.pl)
#   # ...         a comment
# A fixture must convert to exactly as many frames as it has titles,
# compile without a LaTeX error, show its titles in order and other texts
# anywhere, have a section per ten frames in its table of contents, and
# have at least a page per frame plus the title and outline pages, and
# every word on its page (words_on_page.sh).
# Texts are compared with all white space removed, since pdftotext places
# blanks by the distance between glyphs, and with accents composed. Under
# lualatex and xelatex they are compared in compatibility form (NFKC),
# without the direction marks pdftotext puts around right-to-left text:
# pdftotext reads Arabic back as its presentation forms, in logical order
# between such marks, and Hebrew in logical order likewise. Thai is
# compared without its vowel and tone marks above and below the line,
# which pdftotext may read after the letter that follows theirs.
#
# The fixture is an RTF outline or a deck (.pptx, .odp); NAME.expect sits
# beside it, shared by fixtures of one name.
#
# Usage: typeset_test.sh FOILSMITH_BINARY FIXTURE.rtf|FIXTURE.pptx|FIXTURE.odp [ENGINE]
# ENGINE, lualatex or xelatex, is given to foilsmith as --engine and
# typesets the deck; its fonts (Noto) must be installed.
# Exit status: 0 passed, 1 failed, 77 skipped because TeX or poppler is
# missing (a failure when CI=true, where .ci/run installs them).
set -euo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
exe=$(realpath "$1")
fixture=$(realpath "$2")
extension=${fixture##*.}
name=$(basename "$fixture" ".$extension")
expect=${fixture%.*}.expect
engine=${3:-pdflatex}

fail() {
  echo "FAIL ($name, $engine): $*" >&2
  exit 1
}
skip() {
  [ "${CI:-}" = true ] && fail "$* (CI must install it)"
  echo "SKIPPED ($name): $*; the typesetting tests need it"
  exit 77
}

# What typesetting needs, and the Debian package that brings it.
case $engine in
  pdflatex) engine_package=texlive-latex-base ;;
  lualatex) engine_package=texlive-luatex ;;
  xelatex) engine_package=texlive-xetex ;;
  *) fail "unknown engine $engine" ;;
esac
for need in "$engine:$engine_package" kpsewhich:texlive-binaries \
            pdftotext:poppler-utils pdfinfo:poppler-utils perl:perl; do
  command -v "${need%%:*}" >/dev/null || skip "${need%%:*} not found (Debian package ${need#*:})"
done
perl -MUnicode::Normalize -e1 2>/dev/null || skip "perl lacks Unicode::Normalize (Debian package perl)"
for need in beamer.cls:texlive-latex-recommended \
            beamerthemeBerkeley.sty:texlive-latex-recommended \
            pgfcore.sty:texlive-pictures dcolumn.sty:texlive-latex-base \
            lmodern.sty:lmodern; do
  [ -n "$(kpsewhich "${need%%:*}")" ] ||
    skip "LaTeX cannot find ${need%%:*} (Debian package ${need#*:})"
done
if [ "$engine" != pdflatex ]; then
  command -v fc-list >/dev/null || skip "fc-list not found (Debian package fontconfig)"
  for need in "Noto Sans:fonts-noto-core" "Noto Sans CJK JP:fonts-noto-cjk"; do
    fc-list -q "${need%%:*}" || skip "the font ${need%%:*} is not installed (Debian package ${need#*:})"
  done
  for need in fontspec.sty:texlive-latex-recommended babel.sty:texlive-latex-base; do
    [ -n "$(kpsewhich "${need%%:*}")" ] ||
      skip "LaTeX cannot find ${need%%:*} (Debian package ${need#*:})"
  done
fi
# XeLaTeX sets right-to-left paragraphs through the bidi package.
bidi_needed() { [ "$engine" = xelatex ] && grep -q '^\\usepackage\[bidi=bidi-r\]{babel}$' "$1"; }

titles=()
texts=()
options=()
page1=()
pages_expected=
shape=
show_notes=
absent=()
reports=()
directions=0
breaks=0
while IFS= read -r line; do
  case $line in
    '' | '#'*) ;;
    'title:') titles+=("") ;;
    'title: '*) titles+=("${line#title: }") ;;
    'text: '*) texts+=("${line#text: }") ;;
    'pages: '*) pages_expected=${line#pages: } ;;
    'shape: '*) shape=${line#shape: } ;;
    'show: notes') show_notes=1 ;;
    'option: '*) options+=("${line#option: }") ;;
    'page1: '*) page1+=("${line#page1: }") ;;
    'absent: '*) absent+=("${line#absent: }") ;;
    'report: '*) reports+=("slide ${line#report: }: text set below the readable size") ;;
    'rtl: '* | 'ltr: '* | 'nested: '* | 'order: '* | 'steps: '*) directions=1 ;;
    'breaks: '*) breaks=1 ;;
    *) fail "unknown line in $expect: $line" ;;
  esac
done <"$expect"
((${#titles[@]} > 0)) || fail "$expect expects no frame"
# LuaLaTeX breaks Thai by babel's patterns for it.
if ((breaks)) && [ "$engine" = lualatex ] && [ -z "$(kpsewhich hyph-th.tex)" ]; then
  skip "LaTeX cannot find hyph-th.tex, the Thai patterns (Debian package texlive-lang-other)"
fi
[ "$engine" = pdflatex ] || options+=("--engine=$engine")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
input=$name.$extension
cp "$fixture" "$input"
tex=${name}B

if ((${#options[@]})); then
  console=$("$exe" "${options[@]}" "$input" 2>errors) || fail "foilsmith exited with status $?: $console"
else
  console=$(echo "$input" | "$exe" 2>errors) || fail "foilsmith exited with status $?: $console"
fi
# The command line reports on standard error, the dialogue on its console.
got=$({ printf '%s\n' "$console"; cat errors; } | grep -o 'slide [0-9]*: text set below the readable size$' || true)
want=$(((${#reports[@]})) && printf '%s\n' "${reports[@]}" || true)
[ "$got" = "$want" ] || fail "reported below the readable size: '$got'; expected '$want'"

[ -f "$tex.tex" ] || fail "foilsmith wrote no $tex.tex"
if bidi_needed "$tex.tex" && [ -z "$(kpsewhich bidi.sty)" ]; then
  skip "LaTeX cannot find bidi.sty (Debian package texlive-lang-arabic)"
fi
# LuaLaTeX draws emoji in the colour font.
if [ "$engine" = lualatex ] && grep -q '\\fsemoji{' "$tex.tex" && ! fc-list -q "Noto Color Emoji"; then
  skip "the font Noto Color Emoji is not installed (Debian package fonts-noto-color-emoji)"
fi
if [ -n "$show_notes" ]; then
  # The words' places are checked on the slides alone: a notes page holds
  # a scaled picture of its slide, whose words pdftotext places anywhere.
  cp "$tex.tex" slides-only.tex
  sed -i 's/^\\begin{document}$/\\setbeameroption{show notes}\n&/' "$tex.tex"
  grep -q '^\\setbeameroption{show notes}$' "$tex.tex" || fail "no place for the notes option"
fi

typeset_file() {
  # Page objects uncompressed, for words_on_page.sh to read their boxes.
  case $engine in
    pdflatex) timeout 120 pdflatex -interaction=nonstopmode -halt-on-error -no-shell-escape \
                "\\pdfobjcompresslevel=0\\input{$1.tex}" ;;
    lualatex) timeout 240 lualatex -interaction=nonstopmode -halt-on-error -no-shell-escape \
                "\\pdfvariable objcompresslevel=0\\input{$1.tex}" ;;
    # PDF 1.4 has no object streams.
    xelatex) timeout 240 xelatex -interaction=nonstopmode -halt-on-error -no-shell-escape \
               -output-driver='xdvipdfmx -V 4' "$1.tex" ;;
  esac </dev/null >/dev/null 2>&1
}
typeset() { typeset_file "$tex"; }
first_error() { grep -m1 '^! ' "$tex.log" || true; }

frames=${#titles[@]}
[[ $console == *$'\n'"$frames slides converted to frames"* ]] ||
  fail "expected $frames frames; the console showed: $console"

for run in 1 2; do
  typeset || {
    status=$?
    echo "--- $tex.log, from the first error:" >&2
    sed -n '/^! /,$p' "$tex.log" | head -8 >&2
    ((status != 124)) || fail "$engine run $run timed out"
    fail "$engine run $run ended with status $status: $(first_error)"
  }
done
got=$(first_error)
[ -z "$got" ] || fail "LaTeX error: $got"
# A glyph its font lacks is dropped from the page with a line in the log
# alone: none may be.
if grep -q '^Missing character' "$tex.log"; then
  grep '^Missing character' "$tex.log" | sort | uniq -c | head -5 >&2
  fail "characters missing from the page"
fi

# Accents come back from pdftotext as separate combining characters (and
# on a dotless i): composed, so that the expectations read as written.
squeeze() {
  if [ "$engine" = pdflatex ]; then
    perl -CSD -MUnicode::Normalize -pe 's/\x{131}(?=\p{Mn})/i/g; s/\x{237}(?=\p{Mn})/j/g; $_ = NFC($_)'
  else
    perl -CSD -MUnicode::Normalize -pe '$_ = NFKC($_); s/[\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}]//g;
      s/[\x{0E31}\x{0E34}-\x{0E3A}\x{0E47}-\x{0E4E}]//g'
  fi | if [ "$engine" = xelatex ]; then
    # XeTeX's PDF gives a Devanagari vowel sign set before its consonant
    # (and others beside it) no text: the signs are left out of both sides.
    perl -CSD -pe 's/[\x{0900}-\x{0903}\x{093A}-\x{094F}\x{0955}-\x{0957}\x{0962}\x{0963}]//g'
  else
    cat
  fi | tr -d '[:space:]'
}
pdf_text=$(pdftotext -enc UTF-8 "$tex.pdf" - | squeeze)
# Columns side by side interleave their lines in the reading pdftotext
# makes of the page; in the order of the page's content they stay whole.
pdf_raw=$(pdftotext -raw -enc UTF-8 "$tex.pdf" - | squeeze)
# pdftotext reads the lines of a page as right-to-left lines or as
# left-to-right ones by its own guess from the page's text, whatever the
# direction a title is set in: a title of both directions may read with
# its runs of each direction in the other order, each run as written.
# (Where the runs stand is checked by order: lines, with their boxes.)
runs_swapped() {
  perl -CSD -ne 'chomp; my @runs = /([\p{Bidi_Class:R}\p{Bidi_Class:AL}][^\p{Bidi_Class:L}]*|[^\p{Bidi_Class:R}\p{Bidi_Class:AL}]+)/g;
    print join("", reverse @runs), "\n"'
}
rest=$pdf_text
for title in "${titles[@]}"; do
  key=$(printf '%s' "$title" | squeeze)
  if [[ $rest != *"$key"* && $engine != pdflatex ]]; then
    swapped=$(printf '%s\n' "$title" | runs_swapped | squeeze)
    [[ $rest != *"$swapped"* ]] || key=$swapped
  fi
  [[ $rest == *"$key"* ]] || fail "frame title not found after the ones before it: $title"
  rest=${rest#*"$key"}
done
for text in "${texts[@]}"; do
  key=$(printf '%s' "$text" | squeeze)
  [[ $pdf_text == *"$key"* || $pdf_raw == *"$key"* ]] || fail "text not found: $text"
done

for text in "${absent[@]}"; do
  key=$(printf '%s' "$text" | squeeze)
  [[ $pdf_text != *"$key"* && $pdf_raw != *"$key"* ]] || fail "text shown that must not be: $text"
done

title_page=$(pdftotext -enc UTF-8 -f 1 -l 1 "$tex.pdf" - | squeeze)
for text in "${page1[@]}"; do
  key=$(printf '%s' "$text" | squeeze)
  [[ $title_page == *"$key"* ]] || fail "not on the title page: $text"
done

# A section begins before frames 1, 11, 21 and so on.
sections=$(grep -c '^\\beamer@sectionintoc ' "$tex.toc" || true)
((sections == (frames + 9) / 10)) ||
  fail "$sections sections in the table of contents for $frames frames"

pages=$(pdfinfo "$tex.pdf" | awk '$1 == "Pages:" { print $2 }')
((pages >= frames + 2)) || fail "$pages pages for $frames frames plus title and outline"
[ -z "$pages_expected" ] || ((pages == pages_expected)) ||
  fail "$pages pages; expected $pages_expected"
if [ -n "$shape" ]; then
  size=$(pdfinfo "$tex.pdf" | awk '$1 == "Page" && $2 == "size:" { print $3, $5 }')
  awk -v size="$size" -v shape="$shape" 'BEGIN {
    split(size, s, " "); split(shape, r, ":");
    off = (s[1] / s[2]) / (r[1] / r[2]) - 1;
    exit (off < -0.01 || off > 0.01) }' ||
    fail "pages of $size pt, not of the shape $shape"
fi
if ((breaks)); then
  perl "$here/lines_on_page.pl" breaks "$tex.pdf" "$expect" ||
    fail "lines broken otherwise than expected"
fi
if ((directions)) && [ "$engine" != pdflatex ]; then
  # The bullets as a character, which pdftotext places.
  sed 's/^\\begin{document}$/\\setbeamertemplate{itemize item}{•}\\setbeamertemplate{itemize subitem}{•}\\setbeamertemplate{itemize subsubitem}{•}\n&/' \
    "$tex.tex" >bullets.tex
  grep -q '^\\setbeamertemplate{itemize item}{•}' bullets.tex || fail "no place for the bullets"
  typeset_file bullets || fail "the document with its bullets as characters does not typeset"
  checks=$expect
  order=logical
  if [ "$engine" = xelatex ]; then
    # xdvipdfmx gives a right-to-left word's characters as they stand.
    order=visual
    # XeLaTeX shows a frame with a paragraph set right to left whole, on
    # one page: there are no steps to check, and each such frame's first
    # page already holds its last line.
    grep -v '^steps: ' "$expect" >whole.expect
    checks=whole.expect
  fi
  perl "$here/lines_on_page.pl" directions bullets.pdf "$checks" "$order" ||
    fail "paragraphs set otherwise than expected"
fi
placed=$tex
if [ -n "$show_notes" ]; then
  placed=slides-only
  typeset_file "$placed" || fail "the slides without their notes do not typeset"
fi
# words_on_page.sh widens the pages' box, which xdvipdfmx's pages inherit
# in a form that pdftotext does not measure from: checked for the others.
if [ "$engine" != xelatex ]; then
  outside=$(bash "$here/words_on_page.sh" "$placed.pdf") || fail "words off the page: $outside"
fi
echo "PASS ($name, $engine): $frames frames on $pages pages"
