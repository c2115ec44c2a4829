#!/usr/bin/env bash
# Small decks that would grow huge (hostile_deck.cc makes them), each
# converted under hard limits: 256 MiB of address space, 10 s of processor
# time, 64 MiB per file written. Each is refused with "Deck too large",
# exit status 1 and its output left as it was, or (casefold-ok) converted;
# a limit crossed would end the run with another status or message. The
# console goes to a file too, so that it is held to the same size.
#
# Usage: hostile_decks_test.sh FOILSMITH_BINARY HOSTILE_DECK_BINARY
set -euo pipefail
export LC_ALL=C.UTF-8

exe=$(realpath "$1")
make_deck=$(realpath "$2")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bounded() {
  prlimit --as=$((256 << 20)) --cpu=10 --fsize=$((64 << 20)) -- "$@"
}

# Each hostile kind and a part of the reason it is refused with.
declare -A reasons=(
  [deep]="ppt/slides/slide1.xml nests elements more than 1000 deep"
  [pages]="more than 10000 slides"
  [repeated]="more than 10000 slides"
  [casefold]="more than 10000 slides"
  [bullets]="more than 100000 paragraphs"
  [breaks]="more than 10000 runs and line breaks in a paragraph"
  [runs]="more than 10000 runs and line breaks in a paragraph"
  [carets]="its LaTeX would pass 32 MiB"
  [styles]="more than 100000 styles"
  [cells]="more than 100000 paragraphs"
  [grid]="more than 100000 paragraphs"
)

checked=0
for kind in "${!reasons[@]}" casefold-ok; do
  case $kind in
    pages | styles | cells | grid) deck=$work/$kind.odp ;;
    *) deck=$work/$kind.pptx ;;
  esac
  "$make_deck" "$kind" "$deck" || fail "$kind: the deck could not be made"
  size=$(stat -c %s "$deck")
  ((size < 5 << 20)) || fail "$kind: the deck is $size bytes, not a small one"
  out=$work/$kind.tex
  printf 'the deck before\n' >"$out"
  status=0
  bounded "$exe" -o "$out" "$deck" >"$work/console" 2>"$work/errors" || status=$?
  message=$(cat "$work/errors")
  if [ "$kind" = casefold-ok ]; then
    ((status == 0)) || fail "$kind: exit status $status: $message"
    frames=$(grep -c '^Slide: ' "$work/console") || true
    ((frames == 10000)) || fail "$kind: $frames frames, expected 10000"
  else
    ((status == 1)) || fail "$kind: exit status $status, expected 1: $message"
    expected="foilsmith: Deck too large: $deck (${reasons[$kind]}"
    [[ $message == "$expected"* ]] || fail "$kind: message: $message, expected: $expected..."
    [ "$(cat "$out")" = "the deck before" ] || fail "$kind: the output was touched"
  fi
  checked=$((checked + 1))
done
echo "PASS: $checked decks"
