#!/usr/bin/env bash
# Builds the picture conversion's fuzz target with clang in build-fuzz and
# runs it for SECONDS seconds (default 120) on one core. Exits nonzero when
# the fuzzer finds a crash, a sanitizer report, a broken invariant or a
# slow input; the input that did it is left in
# build-fuzz/picture-artifacts/.
#
# Seeds: the picture fixtures in tests/pictures/ and the pictures of
# tests/decks/pictures/kinds.pptx; the corpus grows in
# build-fuzz/picture-corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
build=build-fuzz

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFOILSMITH_FUZZ=ON -DFOILSMITH_BUILD_TESTS=OFF -DFOILSMITH_BUILD_BENCH=OFF
if ! cmake --build "$build" --target help | grep foilsmith_picture_fuzz >/dev/null; then
  echo "Decks are not read by this build: no picture fuzzing"
  exit 0
fi
cmake --build "$build" -j2 --target foilsmith_picture_fuzz

mkdir -p "$build/picture-corpus" "$build/picture-seeds" "$build/picture-artifacts"
cp tests/pictures/*.svg tests/pictures/*.emf tests/pictures/*.wmf tests/pictures/*.gif \
  "$build/picture-seeds/"
# The pictures of the fixture deck of every kind: a PNG, JPEG, BMP, TIFF
# and the rest, as a presentation program keeps them.
if command -v unzip >/dev/null; then
  unzip -o -q -j tests/decks/pictures/kinds.pptx 'ppt/media/*' -d "$build/picture-seeds/" || true
fi

# fontconfig's caches, which drawings with text make, are not leaks of
# ours (fuzz/lsan.supp).
LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
"$build/fuzz/foilsmith_picture_fuzz" "$build/picture-corpus" "$build/picture-seeds" \
  -dict=fuzz/picture.dict \
  -max_len=65536 \
  -timeout=60 \
  -rss_limit_mb=2048 \
  -max_total_time="$seconds" \
  -artifact_prefix="$build/picture-artifacts/" \
  -print_final_stats=1
