#!/usr/bin/env bash
# Builds the deck reader's fuzz target with clang in build-fuzz and runs it
# for SECONDS seconds (default 120) on one core. Exits nonzero when the
# fuzzer finds a crash, a sanitizer report, a broken invariant or a slow
# input; the input that did it is left in build-fuzz/deck-artifacts/.
#
# Seeds: the sample decks in tests/decks/ (and its formulas) and the XML parts in
# fuzz/deck_corpus/; the corpus grows in build-fuzz/deck-corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
build=build-fuzz

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFOILSMITH_FUZZ=ON -DFOILSMITH_BUILD_TESTS=OFF -DFOILSMITH_BUILD_BENCH=OFF
if ! cmake --build "$build" --target help | grep foilsmith_deck_fuzz >/dev/null; then
  echo "Decks are not read by this build (libzip or expat missing): no deck fuzzing"
  exit 0
fi
cmake --build "$build" -j2 --target foilsmith_deck_fuzz

mkdir -p "$build/deck-corpus" "$build/deck-seeds" "$build/deck-artifacts"
cp tests/decks/*.pptx tests/decks/*.odp tests/decks/formulas/*.pptx tests/decks/formulas/*.odp \
  "$build/deck-seeds/"

# fontconfig's caches, which pictures with text make, are not leaks of
# ours (fuzz/lsan.supp).
LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
"$build/fuzz/foilsmith_deck_fuzz" "$build/deck-corpus" fuzz/deck_corpus "$build/deck-seeds" \
  -dict=fuzz/deck.dict \
  -max_len=262144 \
  -timeout=60 \
  -rss_limit_mb=2048 \
  -max_total_time="$seconds" \
  -artifact_prefix="$build/deck-artifacts/" \
  -print_final_stats=1
