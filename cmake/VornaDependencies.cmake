# SPDX-License-Identifier: GPL-3.0-or-later
# What Vorna's libraries link against, found once and turned into imported
# targets, so that usage requirements travel with the libraries' targets
# instead of being set for a whole directory. The project's own build and
# the installed package (VornaConfig.cmake) both include this file, so a
# program built on Vorna gets the same toolkit set-up the framework was
# built with. Set VORNA_FIND_IN_TREE before including it to fail hard
# (the project's build); otherwise a missing piece marks the package as not
# found, with the reason.
#   Vorna::wx       wxWidgets 3.2 (core, base, html, richtext, xrc)
#   Vorna::speechd  libspeechd (headers and library)
#   PkgConfig::ESPEAK_NG, PkgConfig::PULSE, PkgConfig::GIO, PkgConfig::GTK3, Threads::Threads, X11::X11
# The last four and Vorna::speechd are needed by a program only when the
# libraries were built static (VORNA_SHARED off): shared ones carry them.

macro(_vorna_find_dependency)
  if(VORNA_FIND_IN_TREE)
    find_package(${ARGN} REQUIRED)
  else()
    include(CMakeFindDependencyMacro)
    find_dependency(${ARGN})
  endif()
endmacro()

if(NOT TARGET Vorna::wx)
  _vorna_find_dependency(wxWidgets 3.2 COMPONENTS core base html richtext xrc)
  # wx-config's link line comes with empty items between its flags.
  set(_vorna_wx_libraries ${wxWidgets_LIBRARIES})
  list(REMOVE_ITEM _vorna_wx_libraries "")
  separate_arguments(_vorna_wx_options UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
  add_library(Vorna::wx INTERFACE IMPORTED)
  set_target_properties(Vorna::wx PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${wxWidgets_INCLUDE_DIRS}"
    INTERFACE_COMPILE_DEFINITIONS "${wxWidgets_DEFINITIONS};$<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>"
    INTERFACE_COMPILE_OPTIONS "${_vorna_wx_options}"
    INTERFACE_LINK_LIBRARIES "${_vorna_wx_libraries}")
  unset(_vorna_wx_libraries)
  unset(_vorna_wx_options)
endif()

if((VORNA_FIND_IN_TREE OR NOT VORNA_SHARED) AND NOT TARGET Vorna::speechd)
  _vorna_find_dependency(PkgConfig)
  _vorna_find_dependency(Threads)
  _vorna_find_dependency(X11)
  if(VORNA_FIND_IN_TREE)
    pkg_check_modules(ESPEAK_NG REQUIRED IMPORTED_TARGET espeak-ng)
    pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
    pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
    pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  else()
    pkg_check_modules(ESPEAK_NG QUIET IMPORTED_TARGET espeak-ng)
    pkg_check_modules(PULSE QUIET IMPORTED_TARGET libpulse)
    pkg_check_modules(GIO QUIET IMPORTED_TARGET gio-2.0)
    pkg_check_modules(GTK3 QUIET IMPORTED_TARGET gtk+-3.0)
    if(NOT ESPEAK_NG_FOUND OR NOT PULSE_FOUND OR NOT GIO_FOUND OR NOT GTK3_FOUND)
      set(${CMAKE_FIND_PACKAGE_NAME}_NOT_FOUND_MESSAGE
          "the static Vorna libraries need espeak-ng, libpulse, gio-2.0 and gtk+-3.0 (pkg-config)")
      set(${CMAKE_FIND_PACKAGE_NAME}_FOUND FALSE)
      return()
    endif()
  endif()
  find_path(VORNA_SPEECHD_INCLUDE_DIR libspeechd.h PATH_SUFFIXES speech-dispatcher)
  find_library(VORNA_SPEECHD_LIBRARY speechd)
  if(NOT VORNA_SPEECHD_INCLUDE_DIR OR NOT VORNA_SPEECHD_LIBRARY)
    if(VORNA_FIND_IN_TREE)
      message(FATAL_ERROR "libspeechd not found (Debian: libspeechd-dev)")
    endif()
    set(${CMAKE_FIND_PACKAGE_NAME}_NOT_FOUND_MESSAGE "the static Vorna libraries need libspeechd")
    set(${CMAKE_FIND_PACKAGE_NAME}_FOUND FALSE)
    return()
  endif()
  add_library(Vorna::speechd UNKNOWN IMPORTED)
  set_target_properties(Vorna::speechd PROPERTIES
    IMPORTED_LOCATION "${VORNA_SPEECHD_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${VORNA_SPEECHD_INCLUDE_DIR}")
endif()
