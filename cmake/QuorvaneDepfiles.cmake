# Debian 12's ninja (1.11.1) ends a path of a dependency file at an apostrophe, an ampersand, a
# double quote, ";", "*", "?", "<", ">", "^", "`", "|" or a tab: from a clone or a build folder
# whose path holds one, every header reads as missing and every later build compiles everything
# again. There the compiles run through cmake/ninja_depfile_paths.sh, which writes the paths below
# both folders relative to the build folder (the source folder by a link in it where the relative
# path holds such a character too); scripts/build and scripts/fuzz do the same for moc's
# dependency files after each build. Elsewhere nothing changes.
set(_quorvane_unread_by_ninja "['&\"*;<>?^`|\t]")
if(CMAKE_GENERATOR MATCHES "Ninja"
   AND ("${CMAKE_SOURCE_DIR}" MATCHES "${_quorvane_unread_by_ninja}"
        OR "${CMAKE_BINARY_DIR}" MATCHES "${_quorvane_unread_by_ninja}"))
  file(RELATIVE_PATH _quorvane_source_rel "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
  string(REGEX REPLACE "/$" "" _quorvane_source_rel "${_quorvane_source_rel}")
  if(_quorvane_source_rel STREQUAL "")
    set(_quorvane_source_rel ".")
  endif()
  set(_quorvane_source_as "${_quorvane_source_rel}")
  if(_quorvane_source_rel MATCHES "${_quorvane_unread_by_ninja}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/CMakeFiles/quorvane-source" SYMBOLIC)
    set(_quorvane_source_as "CMakeFiles/quorvane-source")
  endif()
  set(QUORVANE_DEPFILE_SOURCE_REL "${_quorvane_source_rel}" CACHE INTERNAL "The source folder from the build folder")
  set(QUORVANE_DEPFILE_SOURCE_AS "${_quorvane_source_as}" CACHE INTERNAL "The source folder as dependency files name it")
  set(QUORVANE_DEPFILE_BUILD "${CMAKE_BINARY_DIR}" CACHE INTERNAL "The build folder as the build names it")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/ninja_depfile_paths.sh" compile "${CMAKE_BINARY_DIR}"
      "${CMAKE_SOURCE_DIR}" "${_quorvane_source_rel}" "${_quorvane_source_as}" ${CMAKE_CXX_COMPILER_LAUNCHER})
else()
  unset(QUORVANE_DEPFILE_SOURCE_REL CACHE)
  unset(QUORVANE_DEPFILE_SOURCE_AS CACHE)
  unset(QUORVANE_DEPFILE_BUILD CACHE)
endif()
