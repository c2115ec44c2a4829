#!/usr/bin/env bash
# The folders keep to their parts: every "..." include of a file in a
# folder below names a header of a folder it may use.
#
#   bash tests/layout_test.sh SOURCE_DIR
#
# The model is plain data and includes nothing outside itself; base/ holds
# helpers every part may use and includes nothing outside itself either. A
# reader knows the model and its own folder, never the LaTeX wing, the
# file layer or the command line; the LaTeX wing knows the model and
# itself, never a reader. io/ is the file layer: it knows files and the
# Status value, nothing of the conversion. cli/ is the command line, the
# dialogue and the console: it calls the run and the file layer, and holds
# no conversion rules.
set -euo pipefail
src=$1/src

# folder, then the include prefixes its files may use
rules=(
  "model         model/"
  "base          base/"
  "readers/rtf   readers/rtf/ model/ base/"
  "readers/deck  readers/deck/ model/ base/"
  "latex         latex/ model/ base/"
  "io            io/ model/status.h"
  "cli           cli/ convert/run.h io/ model/status.h"
)

failed=0
for rule in "${rules[@]}"; do
  read -r folder allowed <<<"$rule"
  while IFS= read -r line; do
    file=${line%%:*}
    header=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"${line#*:}")
    ok=0
    for prefix in $allowed; do
      [[ $header == "$prefix"* ]] && ok=1
    done
    if [ $ok -eq 0 ]; then
      echo "$file includes \"$header\", outside what $folder/ may use: $allowed"
      failed=1
    fi
  done < <(grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/$folder"/*.h "$src/$folder"/*.cc 2>/dev/null)
done
exit $failed
