# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what a program built on Vorna needs besides the libraries and
# headers (which vorna_add_library installs): <vorna/version.h>, the CMake
# package (VornaConfig.cmake, VornaConfigVersion.cmake, the exported Vorna::
# targets and the file that finds their dependencies) and vorna.pc.
# Depends on: the framework libraries being defined (src/).
include(CMakePackageConfigHelpers)

install(FILES "${PROJECT_BINARY_DIR}/generated/vorna/version.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/vorna")

set(VORNA_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Vorna")
install(EXPORT VornaTargets NAMESPACE Vorna:: DESTINATION "${VORNA_CMAKE_DIR}")
configure_package_config_file(cmake/VornaConfig.cmake.in
  "${PROJECT_BINARY_DIR}/package/VornaConfig.cmake"
  INSTALL_DESTINATION "${VORNA_CMAKE_DIR}")
# 0.x: only the same minor version is compatible, as with the SONAME.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(compatibility SameMinorVersion)
else()
  set(compatibility SameMajorVersion)
endif()
write_basic_package_version_file("${PROJECT_BINARY_DIR}/package/VornaConfigVersion.cmake"
  COMPATIBILITY ${compatibility})
install(FILES "${PROJECT_BINARY_DIR}/package/VornaConfig.cmake"
              "${PROJECT_BINARY_DIR}/package/VornaConfigVersion.cmake"
              "${PROJECT_SOURCE_DIR}/cmake/VornaDependencies.cmake"
        DESTINATION "${VORNA_CMAKE_DIR}")

# vorna.pc: every framework library, highest layer first, and the toolkit's
# flags as wx-config gave them to this build (Debian's wxWidgets has no .pc).
get_property(vorna_libraries GLOBAL PROPERTY VORNA_LIBRARIES)
list(REVERSE vorna_libraries)
set(VORNA_PC_LIBS "")
foreach(lib IN LISTS vorna_libraries)
  get_target_property(type ${lib} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    string(APPEND VORNA_PC_LIBS " -l${lib}")
  endif()
endforeach()
set(wx_libraries ${wxWidgets_LIBRARIES})
list(REMOVE_ITEM wx_libraries "")
list(JOIN wx_libraries " " VORNA_PC_WX_LIBS)
set(VORNA_PC_WX_CFLAGS "${wxWidgets_CXX_FLAGS}")
foreach(dir IN LISTS wxWidgets_INCLUDE_DIRS)
  string(APPEND VORNA_PC_WX_CFLAGS " -I${dir}")
endforeach()
foreach(def IN LISTS wxWidgets_DEFINITIONS)
  string(APPEND VORNA_PC_WX_CFLAGS " -D${def}")
endforeach()
# What the libraries themselves link: needed by a program only when they
# are static (pkg-config --static).
set(VORNA_PC_PRIVATE_LIBS "${ESPEAK_NG_LDFLAGS};${PULSE_LDFLAGS};${X11_X11_LIB};${VORNA_SPEECHD_LIBRARY}")
list(REMOVE_DUPLICATES VORNA_PC_PRIVATE_LIBS)
list(JOIN VORNA_PC_PRIVATE_LIBS " " VORNA_PC_PRIVATE_LIBS)
file(RELATIVE_PATH VORNA_PC_UP "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" VORNA_PC_UP "${VORNA_PC_UP}")
configure_file(cmake/vorna.pc.in "${PROJECT_BINARY_DIR}/package/vorna.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/package/vorna.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
