#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts or stops the private sound server of the audio tests: a PulseAudio
# with one null sink "out" and nothing else, and a speech-dispatcher with the
# system's configuration that plays into it (socket RUNTIME_DIR/speechd.sock). The sink runs at 22,050 Hz mono,
# espeak-ng's own format, so what is recorded from "out.monitor" is exactly
# what was played into it. The server lives in RUNTIME_DIR and is reached
# with PULSE_SERVER=unix:RUNTIME_DIR/native; it touches no user's sound set-up
# and also runs as root (as in CI), where PulseAudio only warns. Shared
# memory is off: a client killed in the middle of a stream (as the tests kill
# a speech-dispatcher) can make PulseAudio abort on a shared block it had
# imported; over the socket the samples are the same.
# Usage: pulse-test-server.sh start|stop RUNTIME_DIR
set -eu
cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop RUNTIME_DIR" >&2
  exit 2
fi

stop_server() {
  if [ -f "$dir/speechd.pid" ]; then
    kill "$(cat "$dir/speechd.pid")" 2>/dev/null || true
    rm -f "$dir/speechd.pid"
  fi
  if [ -f "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    if kill "$pid" 2>/dev/null; then
      i=0
      while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
        sleep 0.1
        i=$((i + 1))
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/pid"
  fi
}

case "$cmd" in
start)
  stop_server
  rm -rf "$dir"
  mkdir -p "$dir/config" "$dir/run" "$dir/state"
  chmod 700 "$dir"
  HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" \
  PULSE_RUNTIME_PATH="$dir/run" PULSE_STATE_PATH="$dir/state" \
    setsid pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit \
      --use-pid-file=no --log-target=stderr --disable-shm=yes \
      -L "module-null-sink sink_name=out rate=22050 channels=1 format=s16le" \
      -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
      </dev/null >"$dir/log" 2>&1 &
  echo $! >"$dir/pid"
  i=0
  until PULSE_SERVER="unix:$dir/native" pactl info >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
      echo "the test sound server did not start:" >&2
      cat "$dir/log" >&2
      stop_server
      exit 1
    fi
    sleep 0.05
  done
  HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" PULSE_SERVER="unix:$dir/native" \
    setsid speech-dispatcher -s -t 0 -c unix_socket -S "$dir/speechd.sock" -P "$dir/speechd.pid" \
      -L "$dir/speechd-logs" </dev/null >"$dir/speechd.log" 2>&1 &
  i=0
  until [ -S "$dir/speechd.sock" ] && [ -s "$dir/speechd.pid" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
      echo "the test speech-dispatcher did not start:" >&2
      cat "$dir/speechd.log" >&2
      stop_server
      exit 1
    fi
    sleep 0.05
  done
  echo "test sound server at unix:$dir/native, speech-dispatcher at unix_socket:$dir/speechd.sock"
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start|stop RUNTIME_DIR" >&2
  exit 2
  ;;
esac
