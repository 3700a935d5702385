# Start-up code laid out together. The functions a start runs are scattered over the whole code
# of the program; the kernel maps the executable's code around every page that is touched, so
# a start made most of the executable resident. Each function gets its own section
# (-ffunction-sections) and lld lays out the ones listed in the program's start-up order file
# first, in one block (bench/startup_order.sh writes that file from a real start).
# Without lld the program links as before, only less compactly.
option(QUORVANE_STARTUP_ORDER "Lay out the functions a start runs together (needs lld)" ON)

set(QUORVANE_STARTUP_ORDER_ACTIVE OFF)
if(QUORVANE_STARTUP_ORDER AND NOT QUORVANE_FUZZ)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" QUORVANE_HAVE_LLD)
  if(QUORVANE_HAVE_LLD)
    set(QUORVANE_STARTUP_ORDER_ACTIVE ON)
    target_compile_options(quorvane_style INTERFACE -ffunction-sections)
  else()
    message(STATUS "lld not found: the program's start-up code is not laid out together")
  endif()
endif()

# quorvane_startup_order(target order-file): links `target` with its functions in that order.
function(quorvane_startup_order target order_file)
  if(NOT QUORVANE_STARTUP_ORDER_ACTIVE)
    return()
  endif()
  # The file is handed over whole (-Xlinker), quoted: the driver splits -Wl, (and CMake LINKER:) at
  # commas, and the path of the clone may hold one.
  string(REPLACE "\\" "\\\\" quoted "${order_file}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  target_link_options(${target} PRIVATE -fuse-ld=lld "SHELL:-Xlinker \"--symbol-ordering-file=${quoted}\""
    "LINKER:--no-warn-symbol-ordering")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order_file})
endfunction()
