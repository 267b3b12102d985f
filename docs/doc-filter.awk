# Doxygen input filter for the public headers (the "docs" target). The
# headers are written with plain // comments, one per declaration; this
# hands them to Doxygen as documentation without a second comment style
# in the sources:
#   - a full-line // comment documents the declaration below it;
#   - a trailing // comment documents its own line (an enum value, a field);
#   - the comment that opens a header describes the file's first class when
#     that class has no comment of its own;
#   - the licence line is not documentation.
# Characters Doxygen would read as commands or markup are escaped.
function escape(text) {
  gsub(/\\/, "\\\\", text)
  gsub(/[@#<>&%]/, "\\\\&", text)
  return text
}
BEGIN { leading = 1; nlead = 0; used = 0; previousComment = 0 }
{
  line = $0
  if (line ~ /^\/\/ SPDX-License-Identifier:/) {
    print ""
    next
  }
  if (leading && line ~ /^\/\//) {
    lead[++nlead] = "///" escape(substr(line, 3))
    print ""
    next
  }
  leading = 0
  if (line ~ /clang-format/) {
    print ""
    previousComment = 0
    next
  }
  if (line ~ /^[ \t]*\/\/([^\/]|$)/) {
    match(line, /\/\//)
    print substr(line, 1, RSTART - 1) "///" escape(substr(line, RSTART + 2))
    previousComment = 1
    next
  }
  if (line ~ /^(class|struct) [A-Za-z_0-9]+/ && line !~ /;[ \t]*$/ && !previousComment && !used && nlead > 0) {
    for (i = 1; i <= nlead; i++)
      print lead[i]
    used = 1
  }
  if (line !~ /"/ && line !~ /^[ \t]*}/ && match(line, /[^ \t][ \t]+\/\/ /)) {
    cut = RSTART + RLENGTH - 3
    line = substr(line, 1, cut - 1) "///< " escape(substr(line, cut + 3))
  }
  print line
  previousComment = 0
}
