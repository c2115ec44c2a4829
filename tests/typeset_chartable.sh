#!/usr/bin/env bash
# Typesets every row of the character table in one document (written by
# chartable_sheet with the converter's preamble) and reads it back:
# - pdflatex must finish without an error and without a "Missing
#   character" (a glyph the font lacks, which TeX drops silently);
# - every row must be found in pdftotext's output, and must read as its
#   own character (after Unicode normalisation, white space removed), or
#   as the reading READINGS gives for it: the nearest form that typesets,
#   or "*" for a glyph the PDF's Unicode map leaves out, which reads as
#   anything but nothing.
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
  while (<$t>) { push @codes, $1 if /^ROW([0-9A-F]{4,})Z/ }
  local $/;
  open my $p, "<:encoding(UTF-8)", $txt or die;
  my $text = <$p>;
  $got{$1} = $2 while $text =~ /ROW([0-9A-F]{4,})Z(.*?)ZEND/gs;
  for my $code (@codes) {
    if (!exists $got{$code}) { print STDERR "U+$code: not in the typeset text\n"; $bad++; next }
    (my $g = NFC($got{$code})) =~ s/\s+//g;
    (my $own = chr(hex $code)) =~ s/\s+//g;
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
  die sprintf("%d of %d rows read wrong\n", $bad, scalar @codes) if $bad;
  printf "PASS (chartable): %d rows typeset and read back\n", scalar @codes;
' table.tex table.txt "$readings" || fail "rows read back wrong"
