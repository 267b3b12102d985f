# SPDX-License-Identifier: GPL-3.0-or-later
# Doxygen input filter for the public headers (the "docs" target). The
# headers are written with plain // comments, one per declaration; this
# hands them to Doxygen as documentation without a second comment style
# in the sources:
#   - a full-line // comment documents the declaration below it (one
#     followed by a blank line heads a section and documents nothing);
#   - a trailing // comment documents its own line (an enum value, a field);
#   - the comment that opens a header describes the header's first class
#     that has no comment of its own;
#   - the licence line is not documentation.
# Characters Doxygen would read as commands or markup are escaped.
function escape(text) {
  gsub(/\\/, "\\\\", text)
  gsub(/[@#<>&%]/, "\\\\&", text)
  return text
}
BEGIN { leading = 1; nlead = 0; used = 0; nheld = 0 }
{
  line = $0
  if (line ~ /^\/\/ SPDX-License-Identifier:/) {
    print ""
    next
  }
  if (leading && line ~ /^\/\//) {
    lead[++nlead] = escape(substr(line, 3))
    print ""
    next
  }
  leading = 0
  if (line ~ /clang-format/) {
    for (i = 1; i <= nheld; i++)
      print raw[i]
    nheld = 0
    print ""
    next
  }
  if (line ~ /^[ \t]*\/\/([^\/]|$)/) {
    match(line, /\/\//)
    raw[++nheld] = line
    held[nheld] = substr(line, 1, RSTART - 1) "///" escape(substr(line, RSTART + 2))
    next
  }
  # A comment followed by a blank line heads a section; it documents
  # nothing.
  previousComment = nheld > 0 && line !~ /^[ \t]*$/
  for (i = 1; i <= nheld; i++)
    print previousComment ? held[i] : raw[i]
  nheld = 0
  if (line ~ /^(class|struct) [A-Za-z_0-9]+/ && line !~ /;[ \t]*$/ && !previousComment && !used && nlead > 0) {
    # On the class's own line, so that Doxygen's line numbers are the
    # header's.
    text = ""
    for (i = 1; i <= nlead; i++)
      text = text lead[i]
    gsub(/\*\//, "* /", text)
    line = "/**" text " */ " line
    used = 1
  }
  if (line !~ /"/ && line !~ /^[ \t]*}/ && match(line, /[^ \t][ \t]+\/\/ /)) {
    cut = RSTART + RLENGTH - 3
    line = substr(line, 1, cut - 1) "///< " escape(substr(line, cut + 3))
  }
  print line
}
END {
  for (i = 1; i <= nheld; i++)
    print raw[i]
}
