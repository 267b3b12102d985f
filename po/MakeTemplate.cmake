# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DXGETTEXT=... -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=<pot>
#       [-DCOMPARE=<pot>] -P MakeTemplate.cmake
# Extracts the catalogue template from every source of src/ (sorted, so the
# result does not depend on the file system's order). With COMPARE, fails
# when that template differs from the new one in anything but its date: the
# sources hold a text the translators cannot see yet.
# xgettext's warnings fail the extraction: each is a text translators would
# get wrong.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h")
list(SORT sources)
string(REPLACE ";" "\n" list "${sources}")
file(WRITE "${OUTPUT}.files" "${list}\n")
execute_process(
  COMMAND "${XGETTEXT}" --from-code=UTF-8 --language=C++ --add-location=file --sort-by-file
          --keyword=_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2
          --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --keyword=wxTRANSLATE_IN_CONTEXT:1c,2
          --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3
          --add-comments=TRANSLATORS: --package-name=Vorna --package-version=${VERSION}
          --files-from=${OUTPUT}.files -o "${OUTPUT}"
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
file(REMOVE "${OUTPUT}.files")
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "xgettext failed or warned:\n${errors}")
endif()
if(COMPARE)
  file(STRINGS "${OUTPUT}" new)
  file(STRINGS "${COMPARE}" old)
  list(FILTER new EXCLUDE REGEX "^\"POT-Creation-Date:")
  list(FILTER old EXCLUDE REGEX "^\"POT-Creation-Date:")
  if(NOT new STREQUAL old)
    message(FATAL_ERROR "po/vorna.pot is out of date with the sources: build the target \"pot\" "
                        "(cmake --build <dir> --target pot) and bring po/*.po up to date with msgmerge.")
  endif()
endif()
