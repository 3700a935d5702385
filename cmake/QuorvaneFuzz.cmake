# The fuzz build (QUORVANE_FUZZ=ON): clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Every library is built instrumented, so a fuzz target sees into the
# code it drives. scripts/fuzz configures it in its own build folder and runs the targets.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUORVANE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
# QUORVANE_FUZZ_SANITIZERS="" gives plain libFuzzer builds, for profiling what a target costs.
set(QUORVANE_FUZZ_SANITIZERS address,undefined CACHE STRING "Sanitizers of the fuzz build (comma-separated)")
# Without stack-depth coverage (which -fsanitize=fuzzer adds on Linux): how deep the stack went is
# measured in addresses, and frames aligned for the sanitizers make that depth move with where the
# stack starts, which the environment's size and address randomisation decide. As a feature of the
# search it would lead the gate to other inputs on another machine or in another environment.
add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize-coverage=stack-depth -fno-omit-frame-pointer)
if(QUORVANE_FUZZ_SANITIZERS)
  # Without UndefinedBehaviorSanitizer's check of dynamic types (vptr): it keeps a cache of the
  # types seen, in slots picked by the address of each vtable, and whether a slot holds a type is
  # a branch the search counts, so the inputs it took would move with address randomisation.
  add_compile_options(-fsanitize=${QUORVANE_FUZZ_SANITIZERS} -fno-sanitize=vptr -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QUORVANE_FUZZ_SANITIZERS} -fno-sanitize=vptr)
endif()

# Every target, so scripts/fuzz builds them in one go.
add_custom_target(quorvane_fuzz_targets)

# quorvane_fuzz_target(name SOURCES ... LIBS ...): one libFuzzer program fuzz/<name>.cpp, its seed
# corpus in fuzz/corpus/<name>/ and, when present, its dictionary fuzz/dict/<name>.dict.
function(quorvane_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/LeakSuppressions.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
  target_link_libraries(${name} PRIVATE quorvane_style ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(quorvane_fuzz_targets ${name})
endfunction()
