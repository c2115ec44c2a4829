#!/usr/bin/env bash
# Measures with deck_text_coverage.py how much of each real deck's text
# reaches its typeset PDF: converts every deck in the folder (the damaged
# poi-clusterfuzz-* ones left out), typesets it with pdflatex, reads it
# back with pdftotext (the notes shown on pages of their own, as Beamer's
# "show notes" sets them) and prints one line per deck and a line for all of
# them together, the share of each kind's counted characters found.
#
# Usage: deck_text_coverage_all.sh FOILSMITH_BINARY DECKS_FOLDER [--min PERCENT]
# Exit status: 0; 1 when a deck fails to convert or typeset, or with --min
# when a deck's total share is below PERCENT; 77 when the folder, pdflatex
# or pdftotext is missing.
set -euo pipefail
export LC_ALL=C.UTF-8

exe=$(realpath "$1")
folder=$(realpath "$2")
minimum=
[ "${3:-}" = --min ] && minimum=$4
oracle=$(dirname "$(realpath "$0")")/deck_text_coverage.py

[ -d "$folder" ] || { echo "SKIPPED: no folder $folder"; exit 77; }
for need in pdflatex pdftotext python3; do
  command -v "$need" >/dev/null || { echo "SKIPPED: $need not found"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for deck in "$folder"/*.pptx "$folder"/*.odp; do
  name=$(basename "$deck")
  case $name in poi-clusterfuzz-*) continue ;; esac
  dir=$work/${name//./_}
  mkdir "$dir"
  if ! "$exe" -o "$dir/deck.tex" "$deck" >"$dir/console" 2>&1; then
    echo "FAIL: $name does not convert: $(tail -1 "$dir/console")" >&2
    status=1
    continue
  fi
  # The notes are measured too: shown on pages of their own.
  sed -i 's/^\\begin{document}$/\\setbeameroption{show notes}\n&/' "$dir/deck.tex"
  (cd "$dir" && timeout 300 pdflatex -interaction=nonstopmode -no-shell-escape deck.tex \
    </dev/null >/dev/null 2>&1) || true
  if [ ! -s "$dir/deck.pdf" ] || grep -q '^! ' "$dir/deck.log"; then
    echo "FAIL: $name does not typeset: $(grep -m1 '^! ' "$dir/deck.log" || true)" >&2
    status=1
    continue
  fi
  if ! python3 "$oracle" --json "$deck" "$dir/deck.pdf" >"$dir/coverage.json"; then
    echo "FAIL: $name cannot be measured" >&2
    status=1
  fi
done

python3 - "$work" "$minimum" <<'EOF' || status=1
import glob, json, os, sys
work, minimum = sys.argv[1], sys.argv[2]
kinds = ("titles", "body", "shapes", "tables", "smartart", "notes", "charts")
sums = {k: [0, 0] for k in kinds + ("total",)}
low = []
def cell(chars, found):
    return "%5.1f%% of %6d" % (100.0 * found / chars, chars) if chars else "%15s" % "-"
print("%-48s" % "deck" + "".join("%16s" % k for k in kinds + ("total",)))
for path in sorted(glob.glob(os.path.join(work, "*", "coverage.json"))):
    report = json.load(open(path))
    row = dict(report["kinds"], total=report["total"])
    for k in sums:
        sums[k][0] += row[k]["chars"]
        sums[k][1] += row[k]["found"]
    print("%-48s" % os.path.basename(report["deck"]) +
          "".join(" " + cell(row[k]["chars"], row[k]["found"]) for k in sums))
    if minimum and row["total"]["chars"] and row["total"]["share"] < float(minimum):
        low.append(os.path.basename(report["deck"]))
print("%-48s" % "all decks" + "".join(" " + cell(*sums[k]) for k in sums))
for name in low:
    print("below %s%%: %s" % (minimum, name), file=sys.stderr)
sys.exit(1 if low else 0)
EOF
exit $status
