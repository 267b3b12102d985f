# Fails the docs target on Doxygen's warnings (cmake -DLOG=<warnings.log> -P).
# Every warning counts (bad commands or markup, unresolved references, an
# undocumented class, struct or file-level entity) except undocumented
# members of documented classes, which are counted and listed in the log
# but do not fail: most are accessors and overrides whose class comment and
# base say what they do.
# Doxygen repeats a member's warning for every class that inherits it: each
# counts once.
file(STRINGS "${LOG}" lines)
list(REMOVE_DUPLICATES lines)
set(failures "")
set(members 0)
foreach(line IN LISTS lines)
  if(line MATCHES "warning: Member .* of (class|struct) [A-Za-z_0-9:]+ is not documented\\.$")
    math(EXPR members "${members} + 1")
  elseif(line MATCHES "warning:")
    string(APPEND failures "${line}\n")
  endif()
endforeach()
message(STATUS "API reference: ${members} undocumented members (see ${LOG})")
if(failures)
  message(FATAL_ERROR "Doxygen warnings in the public headers:\n${failures}")
endif()
