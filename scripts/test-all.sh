#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds from clean and runs every test twice: in a
# normal build and in an AddressSanitizer + UndefinedBehaviorSanitizer build.
# Tests that send real key presses run after the others, one at a time, and
# so do the audio tests (ctest starts their private sound server): they hear
# real-time playback, which a machine busy with the parallel tests (above all
# in the sanitizer build) cannot keep free of gaps.
# Tests of the real espeak-ng program fail here when it is missing (a plain
# ctest run skips them), and a run that finds no tests fails.
# The normal build also leaves a screenshot of the sample program,
# build/test/main-frame.png, for a person to look at.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
scripts/install-deps.sh
JOBS=$(nproc)

export NO_AT_BRIDGE=1
export LSAN_OPTIONS="suppressions=$ROOT/tests/support/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"
export VORNA_REQUIRE_ESPEAK=1

run_suite() {
  dir=$1; shift
  shot=$1; shift
  rm -rf "$dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@"
  cmake --build "$dir" -j "$JOBS"
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "
    cd '$dir' &&
    ctest --output-on-failure --no-tests=error -j '$JOBS' -LE 'keys|audio' &&
    ctest --output-on-failure --no-tests=error -L audio &&
    ctest --output-on-failure --no-tests=error -L keys &&
    if [ '$shot' = yes ]; then '$ROOT/scripts/screenshot.sh' '$ROOT/$dir' '$ROOT/$dir/main-frame.png'; fi"
}

run_suite build/test yes
run_suite build/test-sanitize no -DVORNA_SANITIZE=ON -DVORNA_BUILD_BENCH=OFF
if [ -x scripts/fuzz-smoke.sh ]; then
  scripts/fuzz-smoke.sh
fi
echo "All tests passed."
