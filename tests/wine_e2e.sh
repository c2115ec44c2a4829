#!/usr/bin/env bash
# Runs the end-to-end tests against a Windows build under wine:
#
#   bash tests/wine_e2e.sh TEST_BINARY FOILSMITH_EXE
#
# TEST_BINARY is the native foilsmith_tests; its end-to-end cases start
# FOILSMITH_EXE through wine instead of the native binary. Wine's prefix
# is made once, beside the .exe (its first start takes a while), and one
# wine server serves every run. No display is needed, and every wine call
# has a time limit and no terminal on its standard input, so nothing waits
# for a key that never comes.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 TEST_BINARY FOILSMITH_EXE" >&2
  exit 2
fi
tests=$(realpath "$1")
exe=$(realpath "$2")

export WINEPREFIX=${WINEPREFIX:-$(dirname "$exe")/wineprefix}
export WINEDEBUG=-all
# No Mono or Gecko: the prefix is made without asking to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing the wine prefix $WINEPREFIX"
  timeout 300 wineboot -i </dev/null >/dev/null 2>&1
fi
# (Status 2: a server for this prefix runs already, and serves as well.)
timeout 60 wineserver -p </dev/null || true
trap 'if [ -f "$WINEPREFIX/blank-starts.log" ]; then cat "$WINEPREFIX/blank-starts.log"; rm -f "$WINEPREFIX/blank-starts.log"; fi
      timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT

# The cases that run the binary: those that hold on every platform, and
# the Windows-only ones; cases that need what only Unix has skip
# themselves. Left out: the in-memory tests, which do not run the binary.
filter='EndToEndTest.*:BadInputTest.*:CommandLineBinaryTest.*:WindowsTest.*'
filter+='-BadInputTest.StreamThatFailsPartway:BadInputTest.RealWorldFiles'

FOILSMITH_TEST_EXE=$exe FOILSMITH_TEST_RUNNER="bash $(cd "$(dirname "$0")" && pwd)/wine_run.sh 120" \
  timeout 1800 "$tests" --gtest_filter="$filter" </dev/null
