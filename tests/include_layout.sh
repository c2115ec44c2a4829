#!/usr/bin/env bash
# The parts of the program include only what their place allows: the model
# nothing of the project outside its own folder, a reader the model and its own folder, the LaTeX
# wing the model and itself. Every quoted #include in those folders is
# checked against its folder's list; a file that names anything else is
# reported with the line.
#
# Usage: include_layout.sh SOURCE_DIR
set -euo pipefail
src="$1/src"
status=0

check() {  # FOLDER ALLOWED_PREFIX...
  local folder="$1"
  shift
  local allowed
  allowed="$(printf '%s|' "$@")"
  allowed="${allowed%|}"
  while IFS= read -r hit; do
    [ -z "$hit" ] && continue
    echo "FAIL (layout): $hit" >&2
    status=1
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/$folder" |
           grep -vE "#[[:space:]]*include[[:space:]]*\"($allowed)" || true)
}

check model model/
check readers/rtf model/ readers/rtf/
check readers/deck model/ readers/deck/
check latex model/ latex/

if [ "$status" -eq 0 ]; then
  echo "PASS (layout): model, readers and latex include only what their place allows"
fi
exit "$status"
