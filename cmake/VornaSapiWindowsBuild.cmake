# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCXX=<mingw g++> -DSOURCE_DIR=<project> -DOUT=<folder> -P this file
# Compiles the SAPI 5 layer for Windows to an object with the mingw-w64
# cross compiler (its own Windows headers, no toolkit), then links it into a
# small program, so that it keeps building on a machine that cannot run it.
if(NOT CXX)
  message(FATAL_ERROR "x86_64-w64-mingw32-g++ not found: scripts/install-deps.sh installs g++-mingw-w64-x86-64-win32")
endif()
file(MAKE_DIRECTORY "${OUT}")
set(flags -std=c++17 -Wall -Wextra -Werror -I${SOURCE_DIR}/src)
execute_process(
  COMMAND "${CXX}" ${flags} -c "${SOURCE_DIR}/src/tts/windows/wxTTSSapiPlatformWindows.cpp"
          -o "${OUT}/wxTTSSapiPlatformWindows.obj"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Windows SAPI layer does not compile")
endif()
execute_process(
  COMMAND "${CXX}" ${flags} "${SOURCE_DIR}/tests/tts/windows/SapiWindowsMain.cpp"
          "${OUT}/wxTTSSapiPlatformWindows.obj" -o "${OUT}/sapi-check.exe" -static -lole32 -luser32
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Windows SAPI layer does not link")
endif()
message(STATUS "built ${OUT}/wxTTSSapiPlatformWindows.obj and ${OUT}/sapi-check.exe")
