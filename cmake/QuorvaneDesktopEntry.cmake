# Run at install time (quorvane_install_desktop_entry): writes a menu entry whose Exec names the
# installed program, quoted as the Desktop Entry format asks, whatever the prefix holds.

# `program` as the one word of an Exec key: inside double quotes, where ", `, $ and \ take a
# backslash; then the escapes of a string value (each backslash doubled, a tab as \t); and each
# % doubled, so that none is taken for a field code.
function(quorvane_desktop_exec_word program out)
  if(program MATCHES "[\r\n]")
    message(FATAL_ERROR "A menu entry cannot name a program whose path holds a line break: ${program}")
  endif()
  string(REPLACE "\\" "\\\\" word "${program}")
  string(REPLACE "\"" "\\\"" word "${word}")
  string(REPLACE "`" "\\`" word "${word}")
  string(REPLACE "\$" "\\\$" word "${word}")
  set(word "\"${word}\"")
  string(REPLACE "\\" "\\\\" word "${word}")
  string(REPLACE "\t" "\\t" word "${word}")
  string(REPLACE "%" "%%" word "${word}")
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

# Writes `entry` from `template` (a .desktop.in whose Exec begins with @QUORVANE_EXEC@) and lists
# it among the installed files.
function(quorvane_write_desktop_entry template entry program)
  quorvane_desktop_exec_word("${program}" QUORVANE_EXEC)
  message(STATUS "Installing: ${entry}")
  configure_file("${template}" "${entry}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
