#!/bin/sh
# Installs what is missing, builds from clean and runs every test twice: in a
# normal build and in an AddressSanitizer + UndefinedBehaviorSanitizer build.
# Tests that send real key presses run after the others, one at a time.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
scripts/install-deps.sh
JOBS=$(nproc)

export NO_AT_BRIDGE=1
export LSAN_OPTIONS="suppressions=$ROOT/tests/support/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"

# The first argument names the labels left out of the parallel run besides
# the key tests. The audio tests (label audio) start their own private sound
# server through ctest; they measure real-time playback, which the slowed
# sanitizer build does not keep up with, so that build leaves them out (its
# plain tests still run the synthesis thread, writing WAV files).
run_suite() {
  dir=$1; shift
  skip=$1; shift
  rm -rf "$dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@"
  cmake --build "$dir" -j "$JOBS"
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "
    cd '$dir' &&
    ctest --output-on-failure -j '$JOBS' -LE '$skip' &&
    ctest --output-on-failure -L keys"
}

run_suite build/test keys
run_suite build/test-sanitize 'keys|audio' -DVORNA_SANITIZE=ON -DVORNA_BUILD_BENCH=OFF
if [ -x scripts/fuzz-smoke.sh ]; then
  scripts/fuzz-smoke.sh
fi
echo "All tests passed."
