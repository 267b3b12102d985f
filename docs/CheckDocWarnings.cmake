# SPDX-License-Identifier: GPL-3.0-or-later
# Fails the docs target on Doxygen's warnings
#   cmake -DLOG=<warnings.log> -DCOMPLETE=<header>,<header>... -P CheckDocWarnings.cmake
# Every warning counts (bad commands or markup, unresolved references, an
# undocumented class, struct or file-level entity) except undocumented
# members of documented classes outside the COMPLETE headers, which are
# counted and listed in the log but do not fail.
# Doxygen repeats a member's warning for every class that inherits it: each
# counts once.
cmake_minimum_required(VERSION 3.20)
file(STRINGS "${LOG}" lines)
list(REMOVE_DUPLICATES lines)
set(failures "")
set(members 0)
string(REPLACE "," ";" complete "${COMPLETE}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE ":[0-9]+: warning:.*" "" file "${line}")
  if(line MATCHES "warning: Member .* of (class|struct) [A-Za-z_0-9:]+ is not documented\\.$"
     AND NOT file IN_LIST complete)
    math(EXPR members "${members} + 1")
  elseif(line MATCHES "warning:")
    string(APPEND failures "${line}\n")
  endif()
endforeach()
message(STATUS "API reference: ${members} undocumented members (see ${LOG})")
if(failures)
  message(FATAL_ERROR "Doxygen warnings in the public headers:\n${failures}")
endif()
