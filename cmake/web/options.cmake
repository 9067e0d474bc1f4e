# Options of the web build, set before any target: the desktop adapters are left out, and the
# whole tree compiles for speed (the page: at -Oz building the scene took a slow phone a second
# more) or with exceptions (the driver for node, whose failed expects are thrown).
set(RQ_DESKTOP OFF CACHE BOOL "" FORCE)
set(RQ_WEB_TARGET "browser" CACHE STRING "browser (the site) or node (the script driver)")
set_property(CACHE RQ_WEB_TARGET PROPERTY STRINGS browser node)
if(RQ_WEB_TARGET STREQUAL "node")
  add_compile_options(-O2 -fexceptions)
else()
  add_compile_options(-O2)
endif()
# Debian's emscripten finds its JavaScript parser through NODE_PATH, at every compile and link.
if(DEFINED ENV{NODE_PATH})
  set(node_path $ENV{NODE_PATH})
else()
  set(node_path /usr/share/nodejs)
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
