#!/usr/bin/env bash
# Checks with pdftotext -bbox that every word of a PDF lies within its
# page's box (a point and a half of leeway: pdftotext boxes a word to its font's full
# descent, below the ink of a last line that Beamer's shrink sets on the
# slide's foot). pdftotext leaves out
# what lies beyond the page, so the pages are first widened by a margin
# all round, and the words measured back from it: the PDF must be made
# with its page objects uncompressed (pdflatex '\pdfobjcompresslevel=0
# \input{FILE}'). Text that Beamer covers until a later step is in the
# PDF too, moved 2000 bp up and to the right (pgf's invisible), scaled with
# a shrunk frame; a word wholly above and right of its page is such text,
# and is not counted. Prints each word outside its page, "page N: WORD
# (xMin yMin xMax yMax)", and last "overfull pages: K".
# Exit status: 0 when every word is on its page, 1 otherwise.
#
# Usage: words_on_page.sh FILE.pdf
set -euo pipefail
margin=1000
pdf=$1
widened=$(mktemp)
trap 'rm -f "$widened"' EXIT
grep -aq '/MediaBox' "$pdf" || { echo "no page box readable in $pdf (compressed objects?)"; exit 1; }
perl -pe "s{/MediaBox\\s*\\[\\s*0 0 ([\\d.]+) ([\\d.]+)\\s*\\]}{'/MediaBox [-$margin -$margin '.(\$1+$margin).' '.(\$2+$margin).']'}ge" \
  "$pdf" >"$widened"
pdftotext -q -bbox "$widened" - | awk -F'"' -v m="$margin" '
  /<page / { page++; width = $2 - 2 * m + 1.5; height = $4 - 2 * m + 1.5 }
  /<word / {
    word = $0; sub(/^[^>]*>/, "", word); sub(/<\/word>.*/, "", word)
    x0 = $2 - m; y0 = $4 - m; x1 = $6 - m; y1 = $8 - m
    if (x0 > width && y1 < 0) next
    if (x0 < -1.5 || y0 < -1.5 || x1 > width || y1 > height) {
      print "page " page ": " word " (" x0 " " y0 " " x1 " " y1 ")"
      if (!(page in bad)) { bad[page] = 1; pages++ }
    }
  }
  END { print "overfull pages: " pages + 0; exit pages > 0 }'
