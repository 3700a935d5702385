# The fuzz build (QUORVANE_FUZZ=ON): clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Every library is built instrumented, so a fuzz target sees into the
# code it drives. scripts/fuzz configures it in its own build folder and runs the targets.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUORVANE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(QUORVANE_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${QUORVANE_SANITIZERS} -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${QUORVANE_SANITIZERS})

# Every target, so scripts/fuzz builds them in one go.
add_custom_target(quorvane_fuzz_targets)

# quorvane_fuzz_target(name SOURCES ... LIBS ...): one libFuzzer program fuzz/<name>.cpp, its seed
# corpus in fuzz/corpus/<name>/ and, when present, its dictionary fuzz/dict/<name>.dict.
function(quorvane_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
  target_link_libraries(${name} PRIVATE quorvane_style ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(quorvane_fuzz_targets ${name})
endfunction()
