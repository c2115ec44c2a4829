#!/usr/bin/env bash
# Speed and memory of the converter: the shape table (every input shape at
# 1, 4 and 16 MB, time per byte), then the end-to-end comparison of the
# program with a line-by-line copy of the same 100 MB outline.
#
#   bash bench/run.sh [ROUNDS]      (ROUNDS of the end-to-end part, default 5)
#
# Builds into build-bench (Release) and works in a temporary directory that
# it removes at the end. Needs CMake, a C++17 compiler, Google Benchmark,
# Python 3 and GNU time (installed here when missing, on Debian).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
rounds="${1:-5}"

if [ ! -x /usr/bin/time ]; then
  echo "Installing: time"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends time
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFOILSMITH_BUILD_BENCH=ON \
  -DFOILSMITH_SANITIZE=OFF -DFOILSMITH_FUZZ=OFF > /dev/null
cmake --build "$build" -j2 --target foilsmith foilsmith_benchmark foilsmith_copier \
  foilsmith_make_outline > /dev/null

work="$(mktemp -d /tmp/foilsmith-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

echo "== Shapes"
# Repetitions in random order, so that a burst of load from elsewhere on
# the machine spreads over all the figures instead of spoiling one.
"$build/bench/foilsmith_benchmark" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/shapes.json" --benchmark_out_format=json \
  > "$work/shapes.log" 2>&1 || { cat "$work/shapes.log"; exit 1; }
python3 "$root/bench/shape_table.py" "$work/shapes.json"

echo
echo "== End to end"
"$build/bench/foilsmith_make_outline" typical 100 "$work/outline.rtf"
python3 "$root/bench/end_to_end.py" "$build/foilsmith" "$build/bench/foilsmith_copier" \
  "$work/outline.rtf" "$rounds"
