# The house style every target links: language level, warnings and the Qt defines we build with.
add_library(quorvane_style INTERFACE)
target_compile_features(quorvane_style INTERFACE cxx_std_20)
target_compile_options(quorvane_style INTERFACE -Wall -Wextra -Wpedantic)
if(QUORVANE_WERROR)
  target_compile_options(quorvane_style INTERFACE -Werror)
endif()
target_compile_definitions(quorvane_style INTERFACE
  QT_NO_FOREACH
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_BEFORE=0x060000
)
# Debug information stays, compressed when linked: each of the test programs carries its own copy
# of the libraries' debug information, which made a build folder of about 3.5 GB. gdb, valgrind
# and perf read compressed sections; the running program never loads them.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:--compress-debug-sections=zlib" QUORVANE_HAVE_COMPRESSED_DEBUG)
if(QUORVANE_HAVE_COMPRESSED_DEBUG)
  target_link_options(quorvane_style INTERFACE "LINKER:--compress-debug-sections=zlib")
endif()

# quorvane_library(name SOURCES ... LIBS ...): one static library per src/ folder.
function(quorvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC quorvane_style ${ARG_LIBS})
endfunction()
