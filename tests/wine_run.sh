#!/usr/bin/env bash
# Runs a Windows program under wine with a time limit:
#
#   bash tests/wine_run.sh SECONDS PROGRAM [ARGUMENT...]
#
# as `timeout SECONDS wine PROGRAM ARGUMENT...` would, with the same
# standard input, output, error and exit status. Now and then, on a loaded
# machine, wine starts a program that then fails without having written a
# single byte to either stream; our program always says why it fails, so
# such a run is wine's and not the program's. That run is made once more,
# when its standard input can be read again from the start (closed,
# /dev/null or a file), and a line about it goes to blank-starts.log in the
# wine prefix, which the suites print at their end.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 SECONDS PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
seconds=$1
shift

# Where standard input comes from, so that a second run can read it again.
input=closed
if [ -e "/proc/$$/fd/0" ]; then
  input=$(readlink "/proc/$$/fd/0")
  if [ "$input" != /dev/null ] && [ ! -f "$input" ]; then
    # A pipe or a terminal: it cannot be read twice, so one run only.
    exec timeout "$seconds" wine "$@"
  fi
fi

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  if [ "$input" = closed ]; then
    timeout "$seconds" wine "$@" <&- >"$out" 2>"$err" || status=$?
  else
    timeout "$seconds" wine "$@" <"$input" >"$out" 2>"$err" || status=$?
  fi
  # A run that timed out (124) is not a blank start.
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ -s "$out" ] || [ -s "$err" ] ||
     [ "$attempt" -eq 2 ]; then
    break
  fi
  echo "$(date -u +%FT%TZ) wine_run: in $PWD, $* ended with status $status and wrote nothing;" \
       "run once more" >>"${WINEPREFIX:-$HOME/.wine}/blank-starts.log"
  sleep 1
done
cat "$out"
cat "$err" >&2
exit "$status"
