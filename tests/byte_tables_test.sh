#!/usr/bin/env bash
# The generated files of a folder are what its generator writes now from
# the data in the repository: the byte tables in src/readers/rtf
# (make_byte_tables.py), the code page outlines in tests/codepages
# (make_outlines.py). Runs the generator into a temporary folder and
# compares every file it writes with the committed one. Skipped (77) where
# python3 is missing.
#
# Usage: byte_tables_test.sh FOLDER_OF_THE_SCRIPT [SCRIPT]
set -euo pipefail

src=$1
script=${2:-make_byte_tables.py}
command -v python3 >/dev/null || { echo "SKIPPED: python3 not found"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$src/$script" "$work"

status=0
written=0
for generated in "$work"/*; do
  name=$(basename "$generated")
  written=$((written + 1))
  if ! diff -u "$src/$name" "$generated"; then
    echo "FAIL: $src/$name is not what $script writes: run it" >&2
    status=1
  fi
done
((written > 0)) || { echo "FAIL: $script wrote nothing" >&2; exit 1; }
((status == 0)) && echo "PASS: $written files as $script writes them"
exit $status
