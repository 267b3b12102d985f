#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Vorna and starts the sample program.
# Without a display the sample runs on a virtual one (speech still plays).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_BUILD_TESTS=OFF -DVORNA_BUILD_BENCH=OFF
cmake --build build --target vorna-sample -j "$(nproc)"
if [ -n "${DISPLAY:-}" ]; then
  exec build/src/app/vorna-sample "$@"
else
  exec xvfb-run -a build/src/app/vorna-sample "$@"
fi
