#!/usr/bin/env perl
# Checks where the lines of a typeset deck stand, with pdftotext: the
# direction of its paragraphs (the side of their words and bullets) and
# where a long paragraph broke into lines. Reads the PDF and the lines of
# an expectation file (see typeset_test.sh) that it knows:
#   rtl: TEXT        a line set right to left: the words of the line that
#                    holds TEXT lie on the right half of the page and its
#                    bullet ("•") right of them
#   ltr: TEXT        a line set left to right: its bullet left of its
#                    words, which begin on the left half
#   nested: A > B    the line of B is a level below that of A: indented
#                    further from the side of A's bullet
#   order: W1 W2     the words W1 and W2 stand on one line, W1 left of W2
#                    (a right-to-left word among them as it is read)
#   steps: A < B     the line of B is uncovered on a later page than
#                    that of A (read in either direction)
#   breaks: WORDS    the paragraph WORDS (its words apart by "|", the
#                    syllables of a word by "-") is set on three lines or
#                    more, every line ending between two words or two
#                    syllables of a word, never inside a syllable
# TEXT is found in a line read in the order of its direction (right to
# left for rtl:, the bullet aside), runs of the other direction in
# theirs, in compatibility form (NFKC) without blanks. The PDF of rtl:, ltr: and nested: has its bullets set as the
# character "•". A paragraph of breaks: is read from pdftotext's lines,
# Thai and other combining marks left out on both sides (pdftotext may put
# a tone mark on the line after its letter).
# Prints what it checked; exit status 0 when all holds, 1 otherwise.
#
# With "visual", the characters of a right-to-left word come in the PDF in
# the order they stand on the page (XeLaTeX's), rather than in the order
# they are read (LuaLaTeX's), and are turned round before all this.
#
# Usage: lines_on_page.pl directions|breaks FILE.pdf EXPECTATIONS [visual]
use strict;
use warnings;
use utf8;
use Unicode::Normalize;

binmode STDOUT, ':encoding(UTF-8)';
binmode STDERR, ':encoding(UTF-8)';
my ($mode, $pdf, $expect, $order) = @ARGV;
die "usage: lines_on_page.pl directions|breaks FILE.pdf EXPECTATIONS [visual]\n" unless defined $expect;
my $visual = defined $order && $order eq 'visual';

my @checks;
open my $in, '<:encoding(UTF-8)', $expect or die "cannot read $expect\n";
while (my $line = <$in>) {
  chomp $line;
  next unless $line =~ /^(rtl|ltr|nested|order|steps|breaks): (.*)$/;
  push @checks, [$1, $2] if ($mode eq 'breaks') == ($1 eq 'breaks');
}
close $in;
exit 0 unless @checks;

my $failed = 0;
sub fail { print STDERR "FAIL: $_[0]\n"; $failed = 1; }
sub key { my $t = NFKC($_[0]); $t =~ s/[\s\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}]//g; return $t; }

if ($mode eq 'breaks') {
  open my $text, '-|', 'pdftotext', '-q', '-enc', 'UTF-8', $pdf, '-' or die "pdftotext: $!\n";
  binmode $text, ':encoding(UTF-8)';
  my @lines = map { bare($_) } <$text>;
  close $text;
  for my $check (@checks) {
    my $words_given = $check->[1];
    # The paragraph and the places where a line may end in it.
    my ($paragraph, %between_words, %between_syllables) = ('');
    my @words = split /\|/, $words_given;
    for my $w (0 .. $#words) {
      my @syllables = split /-/, $words[$w];
      for my $s (0 .. $#syllables) {
        $paragraph .= bare($syllables[$s]);
        if ($s < $#syllables) { $between_syllables{length $paragraph} = 1; }
        elsif ($w < $#words) { $between_words{length $paragraph} = 1; }
      }
    }
    my @ends;
    LINE: for my $first (0 .. $#lines) {
      next if $lines[$first] eq '' || index($paragraph, $lines[$first]) != 0;
      my $read = '';
      @ends = ();
      for my $k ($first .. $#lines) {
        $read .= $lines[$k];
        last LINE if $read eq $paragraph;
        last if index($paragraph, $read) != 0;
        push @ends, length $read;
      }
      @ends = ();
    }
    if (!@ends) {
      fail("breaks: the paragraph is not set on lines of its own, or on one line only: $words_given");
      next;
    }
    my ($words, $syllables) = (0, 0);
    for my $end (@ends) {
      if ($between_words{$end}) { $words++; }
      elsif ($between_syllables{$end}) { $syllables++; }
      else { fail('breaks: a line ends inside a syllable: ...' . substr($paragraph, 0, $end) =~ s/^.*(.{8})$/$1/r); }
    }
    fail('breaks: set on ' . (@ends + 1) . ' lines, fewer than three') if @ends < 2;
    print 'breaks: ' . (@ends + 1) . " lines, $words ending between words, $syllables between "
        . "syllables of a word\n";
  }
  exit $failed;
}

# Every page's words with their boxes, grouped into lines.
open my $boxes, '-|', 'pdftotext', '-q', '-bbox', '-enc', 'UTF-8', $pdf, '-' or die "pdftotext: $!\n";
binmode $boxes, ':encoding(UTF-8)';
my (@pages, $page);
while (my $l = <$boxes>) {
  if ($l =~ /<page width="([\d.]+)"/) { $page = {width => $1, words => []}; push @pages, $page; }
  elsif ($l =~ /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)<\/word>/) {
    my ($x0, $y0, $x1, $y1, $w) = ($1, $2, $3, $4, $5);
    $w =~ s/&amp;/&/g; $w =~ s/&lt;/</g; $w =~ s/&gt;/>/g; $w =~ s/&quot;/"/g;
    # A right-to-left word of a PDF that gives its characters in the
    # order they stand on the page, read in its own.
    $w = reverse $w if $visual && $w =~ /[\p{Bidi_Class:R}\p{Bidi_Class:AL}]/;
    push @{$page->{words}}, {x0 => $x0, y0 => $y0, x1 => $x1, y1 => $y1, text => $w};
  }
}
close $boxes;
for my $p (@pages) {
  my @lines;
  for my $w (sort { ($a->{y0} + $a->{y1}) <=> ($b->{y0} + $b->{y1}) } @{$p->{words}}) {
    my $middle = ($w->{y0} + $w->{y1}) / 2;
    if (@lines && abs($lines[-1]{middle} - $middle) < 4) { push @{$lines[-1]{words}}, $w; }
    else { push @lines, {middle => $middle, words => [$w]}; }
  }
  for my $line (@lines) {
    my @text = grep { $_->{text} ne '•' } @{$line->{words}};
    $line->{bullets} = [grep { $_->{text} eq '•' } @{$line->{words}}];
    $line->{left} = min(map { $_->{x0} } @text);
    $line->{right} = max(map { $_->{x1} } @text);
    $line->{ltr} = key(reading(0, @text));
    $line->{rtl} = key(reading(1, @text));
  }
  $p->{lines} = \@lines;
}

# The text of words read in a direction: left to right (or right to
# left, `rtl`), and each run of words of the other direction in its own.
sub reading {
  my ($rtl, @words) = @_;
  @words = sort { $rtl ? $b->{x0} <=> $a->{x0} : $a->{x0} <=> $b->{x0} } @words;
  my ($text, @run) = ('');
  for my $w (@words, undef) {
    my $other = defined $w && ($rtl ? $w->{text} =~ /\p{Bidi_Class:L}/
                                    : $w->{text} =~ /[\p{Bidi_Class:R}\p{Bidi_Class:AL}]/);
    if ($other) { push @run, $w; next; }
    $text .= join '', map { $_->{text} } reverse @run;
    @run = ();
    $text .= $w->{text} if defined $w;
  }
  return $text;
}

# A word as it stands on the page: a right-to-left one turned round.
sub shown {
  my ($w) = @_;
  return $w =~ /[\p{Bidi_Class:R}\p{Bidi_Class:AL}]/ ? scalar reverse($w) : $w;
}

# The line that holds TEXT read in `direction`, on the last page that has
# it (every item uncovered), and that page.
sub find_line {
  my ($text, $direction) = @_;
  my $k = key($text);
  for my $p (reverse @pages) {
    for my $line (@{$p->{lines}}) {
      return ($line, $p) if @{$line->{bullets}} && index($line->{$direction}, $k) >= 0;
    }
  }
  return;
}

# The number of the first page with a line that holds TEXT, read in
# either direction.
sub first_page {
  my $k = key($_[0]);
  for my $n (0 .. $#pages) {
    for my $line (@{$pages[$n]{lines}}) {
      return $n + 1 if index($line->{ltr}, $k) >= 0 || index($line->{rtl}, $k) >= 0;
    }
  }
  return;
}

for my $check (@checks) {
  my ($kind, $arg) = @$check;
  if ($kind eq 'rtl' || $kind eq 'ltr') {
    my ($line, $p) = find_line($arg, $kind);
    if (!$line) { fail("$kind: no line with a bullet holds '$arg' read " . ($kind eq 'rtl' ? 'right to left' : 'left to right')); next; }
    my $half = $p->{width} / 2;
    if ($kind eq 'rtl') {
      fail("rtl: '$arg' begins left of the page's middle ($line->{left} < $half)") if $line->{left} < $half;
      fail("rtl: the bullet of '$arg' is not right of its words")
        unless grep { $_->{x0} >= $line->{right} - 0.5 } @{$line->{bullets}};
    } else {
      fail("ltr: '$arg' begins right of the page's middle ($line->{left} >= $half)") if $line->{left} >= $half;
      fail("ltr: the bullet of '$arg' is not left of its words")
        unless grep { $_->{x1} <= $line->{left} + 0.5 } @{$line->{bullets}};
    }
    printf "%s: %s, words %.1f to %.1f of %.1f\n", $kind, $arg, $line->{left}, $line->{right}, $p->{width};
  } elsif ($kind eq 'nested') {
    my ($outer, $inner) = split /\s+>\s+/, $arg, 2;
    my ($a) = find_line($outer, 'rtl');
    my $direction = 'rtl';
    if (!$a || !grep { $_->{x0} >= $a->{right} - 0.5 } @{$a->{bullets}}) {
      ($a) = find_line($outer, 'ltr');
      $direction = 'ltr';
    }
    my ($b) = find_line($inner, $direction);
    if (!$a || !$b) { fail("nested: '$outer' or '$inner' not found"); next; }
    if ($direction eq 'rtl') {
      fail("nested: '$inner' is not indented from the right of '$outer'") unless $b->{right} < $a->{right} - 5;
    } else {
      fail("nested: '$inner' is not indented from the left of '$outer'") unless $b->{left} > $a->{left} + 5;
    }
    printf "nested: %s > %s, %s\n", $outer, $inner, $direction eq 'rtl' ? 'from the right' : 'from the left';
  } elsif ($kind eq 'steps') {
    my ($first, $later) = split /\s+<\s+/, $arg, 2;
    my ($a, $b) = (first_page($first), first_page($later));
    if (!defined $a || !defined $b) { fail("steps: '$first' or '$later' not found"); next; }
    fail("steps: '$later' is shown on page $b, not after '$first' (page $a)") unless $b > $a;
    print "steps: $first < $later, pages $a and $b\n";
  } elsif ($kind eq 'order') {
    # Compared as the line stands on the page, left to right: a
    # right-to-left word's characters turned round (pdftotext may give
    # each of its glyphs as a word of its own).
    my ($first, $second) = map { key(shown($_)) } split ' ', $arg;
    my $found = 0;
    for my $p (@pages) {
      for my $line (@{$p->{lines}}) {
        my $shown = key(join '', map { shown($_->{text}) }
                                 sort { $a->{x0} <=> $b->{x0} } @{$line->{words}});
        my ($at1, $at2) = (index($shown, $first), index($shown, $second));
        next if $at1 < 0 || $at2 < 0;
        $found = 1;
        fail("order: '$arg': the first is not left of the second") unless $at1 < $at2;
      }
    }
    fail("order: '$arg' are on no line together") unless $found;
    print "order: $arg\n";
  }
}
exit $failed;

sub bare { my $t = NFKC($_[0]); $t =~ s/[\s\p{Mn}]//g; return $t; }
sub min { my $m; for (@_) { $m = $_ if !defined $m || $_ < $m } return $m // 0; }
sub max { my $m; for (@_) { $m = $_ if !defined $m || $_ > $m } return $m // 0; }
