#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built Vorna into a temporary prefix and builds the example
# program against it as a developer would, twice: with the CMake package
# (find_package(Vorna) and Vorna:: targets, nothing else) and with
# pkg-config. Both builds then run the example's key test. Also checks that
# the installed public headers compile together without anything from the
# source tree and that the internal headers stay out.
#   package-test.sh <build dir> <example test program>
# Run by ctest (the test "package_hello") under an X server.
set -eu
BUILD=$(cd "$1" && pwd)
TEST=$2
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix

cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log"

for internal in tts/wxTTSPulseOutput.h tts/wxTTSOnsetTrimmer.h tts/wxTTSEspeakSynthesizer.h \
                tts/wxTTSSimpleHtmlParser.h tts/wxTTSTextFile.h menu/VoCastIfKindOf.h; do
  if [ -e "$PREFIX/include/vorna/$internal" ]; then
    echo "internal header installed: $internal" >&2
    exit 1
  fi
done

# Every public header, by its installed name, in one translation unit.
PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
export PKG_CONFIG_PATH
(cd "$PREFIX/include" && find vorna -name '*.h' | sort | sed 's/.*/#include <&>/') > "$WORK/all.cpp"
test -s "$WORK/all.cpp"
# shellcheck disable=SC2046 # the flags are words
c++ -std=c++17 -fsyntax-only $(pkg-config --cflags vorna) "$WORK/all.cpp"

# The CMake package, from an empty build folder, with the installed prefix
# as the only hint.
cmake -S "$SOURCE/examples/hello" -B "$WORK/hello" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_PREFIX_PATH="$PREFIX" > "$WORK/configure.log" || { cat "$WORK/configure.log"; exit 1; }
cmake --build "$WORK/hello" > "$WORK/build.log" || { cat "$WORK/build.log"; exit 1; }

# pkg-config: one compiler line.
# shellcheck disable=SC2046
c++ -std=c++17 -o "$WORK/hello-pc" "$SOURCE/examples/hello/HelloApp.cpp" $(pkg-config --cflags --libs vorna) \
  -Wl,-rpath,"$PREFIX/lib"

for program in "$WORK/hello/vorna-hello" "$WORK/hello-pc"; do
  echo "== $program"
  VO_HELLO_PATH=$program "$TEST" --gtest_filter='HelloProgramTest.*'
done
