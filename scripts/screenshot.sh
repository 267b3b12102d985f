#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the sample program on the current display, waits for its main
# window and saves a picture of the screen: something for a person to look
# at after a test run, not a test. It never fails the run; it says why when
# it takes no picture.
# Usage: scripts/screenshot.sh BUILD_DIR OUTPUT.png
set -u
build=$1
out=$2
for tool in import xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "No screenshot: $tool is not installed." >&2
    exit 0
  fi
done
# A HOME of its own: the user's settings stay untouched, and speech aloud goes
# to a null sound device.
home=$(mktemp -d)
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"
HOME=$home "$build/src/app/vorna-sample" >"$home/output.txt" 2>&1 &
pid=$!
rm -f "$out"
if timeout 20 xdotool search --sync --onlyvisible --name "Accessibility Framework Sample" >/dev/null; then
  sleep 1 # let it paint
  import -window root "$out" || echo "No screenshot: import failed." >&2
else
  echo "No screenshot: the main window did not appear." >&2
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -rf "$home"
[ -s "$out" ] && echo "Screenshot of the sample program: $out"
exit 0
