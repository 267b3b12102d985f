# vorna_add_library(<name> FOLDERS <dir>... DEPENDS <target>...)
# One static library per subsystem; sources are every .cpp in the listed
# folders, so adding a class pair needs no edit here. Dependencies are
# listed lowest first and are the only way one layer reaches another.
function(vorna_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${wxWidgets_LIBRARIES})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  else()
    # A subsystem whose classes have not been written yet still takes its
    # place in the layering.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${wxWidgets_LIBRARIES})
  endif()
endfunction()
