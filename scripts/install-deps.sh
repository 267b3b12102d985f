#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Vorna needs to build, run and test on Debian 12, skipping the
# apt step when everything is already present.
set -eu
PACKAGES="g++ cmake make ccache libwxgtk3.2-dev libgtest-dev libgmock-dev libbenchmark-dev \
xvfb xauth xdotool imagemagick espeak-ng espeak-ng-espeak lame id3v2 sox clang libclang-rt-14-dev libxml2-utils \
libespeak-ng-dev libpulse-dev pulseaudio pulseaudio-utils pkg-config libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng g++-mingw-w64-x86-64-win32 \
gettext wx3.2-i18n desktop-file-utils appstream groff-base libglib2.0-dev libgtk-3-dev dbus-daemon at-spi2-core dbus-x11 orca python3-pyatspi"
# The API reference (the docs target, built by the test command).
PACKAGES="$PACKAGES doxygen"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing:$missing"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
