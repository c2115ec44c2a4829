#!/usr/bin/env bash
# Typesets every row of the character table in one document (written by
# chartable_sheet with the converter's preamble) and reads it back:
# - pdflatex must finish without an error and without a "Missing
#   character" (a glyph the font lacks, which TeX drops silently);
# - every row must be found in pdftotext's output, and must read as its
#   own character (after Unicode normalisation, white space removed), or
#   as the reading READINGS gives for it: the nearest form that typesets,
#   or "*" for a glyph the PDF's Unicode map leaves out, which reads as
#   anything but nothing; so must every row of the math table, set in a
#   formula (READINGS gives its reading under "M" and its code);
# - every combining sequence of the sheet must read as its characters
#   (after Unicode normalisation), and the PDF's title as the sheet's.
#
# Usage: typeset_chartable.sh CHARTABLE_SHEET_BINARY READINGS [ENGINE]
# ENGINE (lualatex or xelatex) typesets the table as that engine's
# document has it, with its own readings.
# Exit status: 0 passed, 1 failed, 77 skipped because TeX, poppler or perl
# is missing (a failure when CI=true, where .ci/run installs them).
set -euo pipefail
export LC_ALL=C.UTF-8

sheet=$(realpath "$1")
readings=$(realpath "$2")
engine=${3:-pdflatex}

fail() {
  echo "FAIL (chartable): $*" >&2
  exit 1
}
skip() {
  [ "${CI:-}" = true ] && fail "$* (CI must install it)"
  echo "SKIPPED (chartable): $*; the typesetting tests need it"
  exit 77
}
case $engine in
  pdflatex) engine_package=texlive-latex-base ;;
  lualatex) engine_package=texlive-luatex ;;
  xelatex) engine_package=texlive-xetex ;;
  *) fail "unknown engine $engine" ;;
esac
if [ "$engine" != pdflatex ]; then
  command -v fc-list >/dev/null || skip "fc-list not found (Debian package fontconfig)"
  fc-list -q "Noto Sans" || skip "the font Noto Sans is not installed (Debian package fonts-noto-core)"
fi
for need in "$engine:$engine_package" kpsewhich:texlive-binaries \
            pdftotext:poppler-utils perl:perl; do
  command -v "${need%%:*}" >/dev/null || skip "${need%%:*} not found (Debian package ${need#*:})"
done
perl -MUnicode::Normalize -e1 2>/dev/null || skip "perl lacks Unicode::Normalize (Debian package perl)"
[ -n "$(kpsewhich beamer.cls)" ] || skip "LaTeX cannot find beamer.cls (Debian package texlive-latex-recommended)"
# The readings are those of the Latin Modern fonts; without them the deck
# still typesets, in bitmap fonts that read back otherwise.
[ -n "$(kpsewhich lmodern.sty)" ] || skip "LaTeX cannot find lmodern.sty (Debian package lmodern)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$sheet" "$engine" >table.tex || fail "chartable_sheet failed"

timeout 600 "$engine" -interaction=nonstopmode -halt-on-error -no-shell-escape table.tex \
  </dev/null >/dev/null 2>&1 || {
  sed -n '/^! /,$p' table.log | head -8 >&2
  fail "$engine failed: $(grep -m1 '^! ' table.log || echo 'no error line')"
}
if grep -q 'Missing character' table.log; then
  grep 'Missing character' table.log | sort | uniq -c | head >&2
  fail "a row prints a glyph its font does not have"
fi
pdftotext -raw -enc UTF-8 table.pdf table.txt

# Each row's code from the document, each row's reading from the text.
perl -CSD -MUnicode::Normalize -e '
  my ($tex, $txt, $readings) = @ARGV;
  my (%expect, @codes, %got, $bad);
  open my $r, "<:encoding(UTF-8)", $readings or die "$readings: $!";
  while (<$r>) {
    chomp;
    next if /^#/ || /^$/;
    my ($code, $reading) = split /\t/, $_, 2;
    $expect{uc $code} = defined $reading ? $reading : "";
  }
  open my $t, "<", $tex or die;
  my @sequences;
  while (<$t>) {
    push @codes, $1 if /^ROW([0-9A-F]{4,})Z/;
    push @codes, "M$1" if /^MATH([0-9A-F]{4,})Z/;
    push @sequences, $1 if /^SEQ([0-9A-F-]+)Z/;
  }
  local $/;
  open my $p, "<:encoding(UTF-8)", $txt or die;
  my $text = <$p>;
  $got{$1} = $2 while $text =~ /ROW([0-9A-F]{4,})Z(.*?)ZEND/gs;
  $got{"M$1"} = $2 while $text =~ /MATH([0-9A-F]{4,})Z(.*?)ZEND/gs;
  my %got_sequence;
  $got_sequence{$1} = $2 while $text =~ /SEQ([0-9A-F-]+)Z(.*?)ZEND/gs;
  die "no combining sequences in the sheet\n" unless @sequences;
  for my $sequence (@sequences) {
    my $own = join "", map { chr hex } split /-/, $sequence;
    (my $g = NFC($got_sequence{$sequence} // "")) =~ s/\s+//g;
    next if $g eq NFC($own);
    printf STDERR "%s %s: reads \"%s\"\n", $sequence, $own, $g;
    $bad++;
  }
  for my $code (@codes) {
    if (!exists $got{$code}) { print STDERR "U+$code: not in the typeset text\n"; $bad++; next }
    (my $g = NFC($got{$code})) =~ s/\s+//g;
    (my $own = chr(hex($code =~ s/^M//r))) =~ s/\s+//g;
    if (exists $expect{$code}) {
      my $want = $expect{$code};
      next if $want eq "*" ? $g ne "" : $g eq NFC($want);
    } else {
      next if $g eq NFC($own) || NFKC($g) eq NFKC($own);
    }
    printf STDERR "U+%s %s: reads \"%s\", expected \"%s\"\n", $code, $own, $g,
      exists $expect{$code} ? $expect{$code} : $own;
    $bad++;
  }
  for my $code (sort keys %expect) {
    next if grep { $_ eq $code } @codes;
    print STDERR "U+$code: in the readings but not in the table\n";
    $bad++;
  }
  die sprintf("%d of %d rows and sequences read wrong\n", $bad, @codes + @sequences) if $bad;
  printf "PASS (chartable): %d rows and %d sequences typeset and read back\n", scalar @codes, scalar @sequences;
' table.tex table.txt "$readings" || fail "rows read back wrong"
# The title, as pdfinfo reads the PDF's (hyperref's) from the document's.
title=$(sed -n 's/^\\title\[\]{\(.*\)}$/\1/p' table.tex)
info_title=$(pdfinfo -enc UTF-8 table.pdf | sed -n 's/^Title: *//p')
[ "$info_title" = "ƀ Α ≠ é" ] || fail "the PDF's title reads \"$info_title\" for $title"
