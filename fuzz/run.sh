#!/usr/bin/env bash
# Builds the fuzz target with clang in build-fuzz and runs it for SECONDS
# seconds (default 120) on one core. Exits nonzero when the fuzzer finds a
# crash, a sanitizer report, a broken invariant or a slow input; the input
# that did it is left in build-fuzz/artifacts/.
#
# The corpus grows in build-fuzz/corpus and is kept between runs. Seeds:
# fuzz/corpus/ and every .rtf file under tests/ and examples/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
build=build-fuzz

CXX=${CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFOILSMITH_FUZZ=ON -DFOILSMITH_BUILD_TESTS=OFF -DFOILSMITH_BUILD_BENCH=OFF
cmake --build "$build" -j2 --target foilsmith_fuzz

mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"
find tests examples -name '*.rtf' -type f -exec cp {} "$build/seeds/" \; 2>/dev/null || true

# -max_len matches the target's input cap; -timeout (seconds per input)
# turns a quadratic path on a long input into a failure, since a linear
# conversion of 64 KiB takes milliseconds even under the sanitizers.
"$build/fuzz/foilsmith_fuzz" "$build/corpus" fuzz/corpus "$build/seeds" \
  -dict=fuzz/rtf.dict \
  -max_len=65536 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -max_total_time="$seconds" \
  -artifact_prefix="$build/artifacts/" \
  -print_final_stats=1
