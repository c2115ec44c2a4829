#!/usr/bin/env bash
# Speed of the deck reader: decks of 250, 1,000 and 4,000 slides (.pptx and
# .odp) converted in memory, against the bare library work on the same
# decks (inflating and parsing their XML parts), as a table; and a deck
# with pictures against its text alone and its pictures alone.
#
#   bash bench/run_decks.sh
#
# Builds into build-bench (Release). Needs Google Benchmark, libzip, expat
# and Python 3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFOILSMITH_BUILD_BENCH=ON \
  -DFOILSMITH_SANITIZE=OFF -DFOILSMITH_FUZZ=OFF > /dev/null
cmake --build "$build" -j2 --target foilsmith_deck_benchmark > /dev/null

work="$(mktemp -d /tmp/foilsmith-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/bench/foilsmith_deck_benchmark" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/decks.json" --benchmark_out_format=json \
  > "$work/decks.log" 2>&1 || { cat "$work/decks.log"; exit 1; }
python3 "$root/bench/deck_table.py" "$work/decks.json"
