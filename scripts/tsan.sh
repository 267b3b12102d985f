#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tests with ThreadSanitizer in build/tsan and runs those that use
# the engines' threads: the speech layer, the speech front end and the test
# harness in parallel, then the audio tests one at a time on their private
# sound server (ctest starts it). Fails when a test fails or ThreadSanitizer
# reports anything that tests/support/tsan.supp does not explain; the reports
# are kept in build/tsan/tsan-reports. Not part of test-all.sh: a pass takes
# several minutes.
# EngineLongText is left out: it sends 10 MB through the text transformer on
# one thread, which takes longer than its time-out under ThreadSanitizer.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
DIR=build/tsan
JOBS=${JOBS:-6}
REPORTS=$ROOT/$DIR/tsan-reports

cmake -S . -B "$DIR" -DCMAKE_BUILD_TYPE=Debug -DVORNA_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build "$DIR" -j "$JOBS"

rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export NO_AT_BRIDGE=1
export TSAN_OPTIONS="suppressions=$ROOT/tests/support/tsan.supp log_path=$REPORTS/report second_deadlock_stack=1"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "
  cd '$DIR' &&
  ctest --output-on-failure --no-tests=error -j '$JOBS' -L 'tts|speech|support' -LE 'keys|audio' -E '^EngineLongText' &&
  ctest --output-on-failure --no-tests=error -L audio" || status=$?

if ls "$REPORTS"/report.* >/dev/null 2>&1; then
  cat "$REPORTS"/report.*
  echo "ThreadSanitizer reported races: see $REPORTS" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "Tests failed under ThreadSanitizer." >&2
  exit "$status"
fi
echo "ThreadSanitizer pass clean."
