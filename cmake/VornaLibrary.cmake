# SPDX-License-Identifier: GPL-3.0-or-later
# vorna_add_library(<name> FOLDERS <dir>... DEPENDS <target>...
#                   [PRIVATE_DEPENDS <target>...] [INTERNAL_HEADERS <dir/file.h>...]
#                   [SAMPLE])
# One library per subsystem; sources are every .cpp in the listed folders,
# so adding a class pair needs no edit here. Dependencies are listed lowest
# first and are the only way one layer reaches another.
# A framework library follows BUILD_SHARED_LIBS (shared with a SONAME from
# the project version, or static), is exported as Vorna::<name without
# "vorna_"> (the same alias exists in the tree) and installs the headers of
# its folders under include/vorna/<folder>/, except the INTERNAL_HEADERS.
# Code reaches a header either as "menu/VoMenu.h" or as <vorna/menu/VoMenu.h>,
# in the tree and once installed.
# A SAMPLE library is the sample program's own: static, neither exported
# nor installed.
function(vorna_add_library name)
  cmake_parse_arguments(ARG "SAMPLE" "" "FOLDERS;DEPENDS;PRIVATE_DEPENDS;INTERNAL_HEADERS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
    # <vorna/folder/...> in the tree: generated/vorna/<folder> is the folder.
    if(NOT ARG_SAMPLE AND NOT EXISTS "${PROJECT_BINARY_DIR}/generated/vorna/${folder}")
      file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/generated/vorna")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}"
           "${PROJECT_BINARY_DIR}/generated/vorna/${folder}" SYMBOLIC)
    endif()
  endforeach()
  set(includes
    "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>"
    "$<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>"
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>"
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vorna>")
  if(sources)
    if(ARG_SAMPLE)
      add_library(${name} STATIC ${sources})
    else()
      add_library(${name} ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${includes})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Vorna::wx PRIVATE ${ARG_PRIVATE_DEPENDS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    set_target_properties(${name} PROPERTIES VERSION "${PROJECT_VERSION}" SOVERSION "${VORNA_SOVERSION}")
  else()
    # A subsystem whose classes have not been written yet still takes its
    # place in the layering.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} Vorna::wx)
  endif()
  if(ARG_SAMPLE)
    return()
  endif()

  string(REGEX REPLACE "^vorna_" "" export_name "${name}")
  # Installed, each library finds the others beside it in any prefix.
  set_target_properties(${name} PROPERTIES EXPORT_NAME "${export_name}" INSTALL_RPATH "$ORIGIN")
  add_library(Vorna::${export_name} ALIAS ${name})
  install(TARGETS ${name} EXPORT VornaTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB headers RELATIVE "${PROJECT_SOURCE_DIR}/src" CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
    foreach(header IN LISTS headers)
      if(NOT header IN_LIST ARG_INTERNAL_HEADERS)
        install(FILES "${PROJECT_SOURCE_DIR}/src/${header}"
                DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/vorna/${folder}")
        set_property(GLOBAL APPEND PROPERTY VORNA_PUBLIC_HEADERS "${PROJECT_SOURCE_DIR}/src/${header}")
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VORNA_LIBRARIES ${name})
endfunction()
