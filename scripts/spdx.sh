#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of Vorna (C++, CMake, scripts and the other text files
# the build reads) names its licence in its first line, after the "#!" line
# of a script:
#   // SPDX-License-Identifier: GPL-3.0-or-later    (C++)
#   # SPDX-License-Identifier: GPL-3.0-or-later     (the others)
#   spdx.sh --check   lists the files that lack it and fails if there is one
#   spdx.sh --fix     adds it where it is missing
# Files come from git (tracked and new, not ignored); images, test data and
# documents are left alone.
set -eu
cd "$(dirname "$0")/.."
ID="SPDX-License-Identifier: GPL-3.0-or-later"

case "${1:-}" in
  --check | --fix) mode=$1 ;;
  *) echo "usage: $0 --check | --fix" >&2; exit 2 ;;
esac

# The comment form a file takes, or nothing for a file that carries none.
style() {
  case "$1" in
    fuzz/corpus/*) ;;
    *.cpp | *.h | *.h.in) echo "//" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | *.sh | *.awk | *.supp | *.pc.in | *Doxyfile.in) echo "#" ;;
    *)
      # A script without an extension.
      if [ -f "$1" ] && head -c 2 "$1" | grep -q '^#!'; then echo "#"; fi ;;
  esac
}

# The line the licence belongs on: 2 after a "#!" line, else 1.
licence_line() {
  if head -c 2 "$1" | grep -q '^#!'; then echo 2; else echo 1; fi
}

files() {
  if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||'
  fi
}

tmp=$(mktemp)
list=$(mktemp)
trap 'rm -f "$tmp" "$list"' EXIT
files | LC_ALL=C sort > "$list"
missing=0
while IFS= read -r f; do
  [ -f "$f" ] || continue
  comment=$(style "$f")
  [ -n "$comment" ] || continue
  n=$(licence_line "$f")
  expected="$comment $ID"
  [ "$(sed -n "${n}p" "$f")" = "$expected" ] && continue
  if [ "$mode" = --check ]; then
    echo "$f"
    missing=$((missing + 1))
    continue
  fi
  # Rewritten in place (cat >) so that the file keeps its mode.
  awk -v n="$n" -v line="$expected" 'NR == n { print line } { print } END { if (NR < n) print line }' "$f" > "$tmp"
  cat "$tmp" > "$f"
  echo "added: $f"
done < "$list"
if [ "$missing" -gt 0 ]; then
  echo "$missing file(s) lack the line \"// $ID\" (or \"# $ID\"): scripts/spdx.sh --fix adds it" >&2
  exit 1
fi
