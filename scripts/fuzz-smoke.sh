#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of the text preparation (HTML tokenizer and
# conversion, pronunciation file reader) with clang's libFuzzer and runs
# each for a few seconds. A crash or a broken check fails the script and
# leaves the input that caused it in build/fuzz.
# By default each target runs a fixed number of inputs from a fixed seed, so
# the smoke run gives the same verdict on every machine; FUZZ_SECONDS=N
# instead explores at random for N seconds per target.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT="$ROOT/build/fuzz"
CXX=${FUZZ_CXX:-clang++-14}
if [ -n "${FUZZ_SECONDS:-}" ]; then
  BUDGET="-max_total_time=$FUZZ_SECONDS"
else
  BUDGET="-seed=${FUZZ_SEED:-1} -runs=${FUZZ_RUNS:-60000}"
fi
mkdir -p "$OUT"

SOURCES="src/tts/wxTTSTransformer.cpp src/tts/wxTTSSimpleHtmlParser.cpp src/tts/wxTTSTextFile.cpp"
# shellcheck disable=SC2046
WX_CXXFLAGS=$(wx-config --cxxflags base)
WX_LIBS=$(wx-config --libs base)

build() {
  target=$1
  # shellcheck disable=SC2086
  "$CXX" -std=c++17 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT/src" $WX_CXXFLAGS "fuzz/$target.cpp" $SOURCES $WX_LIBS -o "$OUT/$target"
}

run() {
  target=$1 seeds=$2
  corpus="$OUT/corpus-$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "fuzz/corpus/$seeds"/* "$corpus"/
  echo "fuzz-smoke: $target ($BUDGET)"
  (cd "$OUT" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "./$target" $BUDGET -max_len=4096 -timeout=10 \
    -print_final_stats=1 "$corpus" 2>"$OUT/$target.log") || {
      tail -n 60 "$OUT/$target.log"
      echo "fuzz-smoke: $target FAILED (log in $OUT/$target.log)"
      exit 1
    }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$OUT/$target.log" || true
}

build HtmlConvertFuzz
build PronunciationFileFuzz
run HtmlConvertFuzz html
run PronunciationFileFuzz pronunciation
echo "fuzz-smoke: passed"
