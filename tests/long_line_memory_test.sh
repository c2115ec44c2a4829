#!/usr/bin/env bash
# Lines just under the 256 MiB line limit, run under an address-space
# limit of 1.2 GiB:
#
#   bash tests/long_line_memory_test.sh FOILSMITH
#
# A line of characters that each become many bytes of LaTeX ("~", a Greek
# letter with two accents, a run in the Symbol font) is refused as too long
# (status 1, the older deck untouched) without ever holding its whole
# LaTeX; a line of plain text, whose LaTeX is as long as itself, still
# converts. Skipped (77) where prlimit is missing.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 FOILSMITH" >&2
  exit 2
fi
exe=$(realpath "$1")
command -v prlimit > /dev/null || { echo "prlimit is missing: skipped"; exit 77; }

# Memory-backed, where there is such a folder: the outlines are large.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then dir=$(mktemp -d -p /dev/shm); else dir=$(mktemp -d); fi
trap 'rm -rf "$dir"' EXIT
cd "$dir"
limited() { prlimit --as=$((1229 << 20)) -- "$exe" "$@"; }
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# NAME FONT BYTE: an outline of one paragraph, a 255 MiB line of BYTE (an
# octal escape for tr) in the font FONT of the table.
outline() {
  {
    printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}{\\f1\\fcharset161 Greek;}'
    printf '{\\f2\\fcharset2 Symbol;}}\n\\pard\\plain \\s2 {\\f%s ' "$2"
    head -c $((255 << 20)) /dev/zero | tr '\0' "$3"
    printf '\\par}\n}\n'
  } > "$1"
}

refused="a paragraph's LaTeX would be longer than 256 MiB"
older="an older deck that must stay"
for row in "tilde 0 \\176" "greek 1 \\340" "symbol 2 \\142"; do
  read -r name font byte <<< "$row"
  outline "$name.rtf" "$font" "$byte"
  printf '%s\n' "$older" > "${name}B.tex"
  status=0
  limited "$name.rtf" > out.txt 2> err.txt || status=$?
  [ "$status" = 1 ] || fail "$name: status $status"
  expected="foilsmith: $name.rtf: cannot read: $refused"
  [ "$(cat err.txt)" = "$expected" ] || fail "$name: standard error: $(head -c 300 err.txt)"
  [ "$(cat "${name}B.tex")" = "$older" ] || fail "$name: the older deck changed"
  if [ "$name" = tilde ]; then
    # The dialogue says the same in its own words.
    status=0
    echo tilde.rtf | limited > out.txt 2> err.txt || status=$?
    [ "$status" = 1 ] || fail "dialogue: status $status"
    grep -qx "A paragraph's LaTeX would be longer than 256 MiB." out.txt ||
      fail "dialogue: $(head -c 300 out.txt)"
  fi
  rm -f "$name.rtf"
done

# Plain text as long as the line limit allows still converts.
outline plain.rtf 0 'a'
status=0
limited -q -o /dev/null plain.rtf > out.txt 2> err.txt || status=$?
[ "$status" = 0 ] || fail "plain text: status $status: $(head -c 300 err.txt)"

exit "$failed"
