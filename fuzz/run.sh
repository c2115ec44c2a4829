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

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFOILSMITH_FUZZ=ON -DFOILSMITH_BUILD_TESTS=OFF -DFOILSMITH_BUILD_BENCH=OFF
cmake --build "$build" -j2 --target foilsmith_fuzz

mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"
find tests examples -name '*.rtf' -type f -exec cp {} "$build/seeds/" \; 2>/dev/null || true

# Long seeds, made here rather than kept in the repository: a paragraph
# with one clause of 40 KiB holding every kind of text the translators
# rewrite, one of 2,000 clauses, and 2,000 short paragraph lines. Mutations
# of them reach the time budget's size quickly.
{
  printf '{\\rtf1\n\\pard\\plain \\s1 {Long}\n\\pard\\plain \\s2 {\\f1 '
  for ((i = 0; i < 1500; ++i)); do printf '%s' "a #~_^ \\'e1\\'92\\'96\\tab b "; done
  printf '\\par}\n\\pard\\plain \\s3 '
  for ((i = 0; i < 1000; ++i)); do printf '%s' '{\b\f1 c}{\i\f1 d}'; done
  printf '\\par}\n}\n'
} > "$build/seeds/long-paragraph.rtf"
for ((i = 0; i < 2000; ++i)); do
  printf '\\pard\\plain \\s%d {Line %d\\par}\n' $((i % 10)) "$i"
done > "$build/seeds/many-lines.rtf"

# -max_len matches the target's input cap. The target checks its own time
# budget in processor time; -timeout (wall-clock seconds per input) only
# catches a hang, and is generous so that a starved run on a busy machine
# does not count as one.
"$build/fuzz/foilsmith_fuzz" "$build/corpus" fuzz/corpus "$build/seeds" \
  -dict=fuzz/rtf.dict \
  -max_len=65536 \
  -timeout=60 \
  -rss_limit_mb=2048 \
  -max_total_time="$seconds" \
  -artifact_prefix="$build/artifacts/" \
  -print_final_stats=1
bash fuzz/run_deck.sh "$seconds"
bash fuzz/run_picture.sh "$seconds"
