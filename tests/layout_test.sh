#!/usr/bin/env bash
# The folders keep to their parts: every "..." include of a file in a
# folder below names a header of a folder it may use.
#
#   bash tests/layout_test.sh SOURCE_DIR
#
# io/ is the file layer: it knows files and the Status value, nothing of
# the conversion. cli/ is the command line, the dialogue and the console:
# it calls the run and the file layer, and holds no conversion rules.
set -euo pipefail
src=$1/src

# folder, then the include prefixes its files may use
rules=(
  "io     io/ model/status.h"
  "cli    cli/ convert/run.h io/ model/status.h"
)

failed=0
for rule in "${rules[@]}"; do
  read -r folder allowed <<<"$rule"
  while IFS= read -r line; do
    file=${line%%:*}
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    ok=0
    for prefix in $allowed; do
      [[ $header == "$prefix"* ]] && ok=1
    done
    if [ $ok -eq 0 ]; then
      echo "$file includes \"$header\", outside what $folder/ may use: $allowed"
      failed=1
    fi
  done < <(grep -H '^#include "' "$src/$folder"/*.h "$src/$folder"/*.cc)
done
exit $failed
