# What `cmake --install` needs beyond plain copies. The prefix is the one given at install time
# (`--prefix` too), and the installing user may have no right to write the build folder: nothing
# here writes into it.

# The desktop's menu entry from `template` (a .desktop.in whose Exec begins with @QUORVANE_EXEC@),
# written straight to share/applications under the prefix with Exec naming `program` there
# (quoted and escaped as the format asks: QuorvaneDesktopEntry.cmake).
function(quorvane_install_desktop_entry template program)
  get_filename_component(name "${template}" NAME_WLE)
  install(CODE "
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QuorvaneDesktopEntry.cmake\")
    quorvane_write_desktop_entry(\"${template}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${name}\"
      \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
  ")
endfunction()

# Called after every other install rule: cmake ends an install by listing what it installed in
# install_manifest.txt in the build folder, and fails when it cannot write there, after the
# whole install went well. Where the installing user may not write, that list is left out.
function(quorvane_install_manifest_only_where_writable)
  install(CODE "
    set(quorvane_manifest \"${CMAKE_BINARY_DIR}/install_manifest.txt\")
    if(CMAKE_INSTALL_COMPONENT)
      set(quorvane_manifest \"${CMAKE_BINARY_DIR}/install_manifest_\${CMAKE_INSTALL_COMPONENT}.txt\")
    endif()
    if(EXISTS \"\${quorvane_manifest}\")
      execute_process(COMMAND test -w \"\${quorvane_manifest}\" RESULT_VARIABLE quorvane_unwritable)
    else()
      execute_process(COMMAND test -w \"${CMAKE_BINARY_DIR}\" RESULT_VARIABLE quorvane_unwritable)
    endif()
    if(quorvane_unwritable)
      message(STATUS \"The build folder is not writable: no \${quorvane_manifest}\")
      return()
    endif()
  ")
endfunction()
