# The Emscripten toolchain, wherever Emscripten is installed: the folder
# QUORVANE_EMSCRIPTEN_ROOT names (the one holding emcc), else the folder of
# the emcc found on the PATH, else Debian's. Debian's emcc finds the Node
# modules its optimiser needs only through NODE_PATH, which every link is
# given from QUORVANE_NODE_PATH.
set(QUORVANE_EMSCRIPTEN_ROOT "" CACHE PATH "The folder holding emcc (empty: the emcc on the PATH, else Debian's)")
set(QUORVANE_NODE_PATH "/usr/share/nodejs" CACHE PATH "Node modules emcc's optimiser needs (Debian's emscripten)")

set(_quorvane_emscripten_root "${QUORVANE_EMSCRIPTEN_ROOT}")
if(NOT _quorvane_emscripten_root)
  find_program(QUORVANE_EMCC emcc)
  if(QUORVANE_EMCC)
    file(REAL_PATH "${QUORVANE_EMCC}" _quorvane_emcc)
    get_filename_component(_quorvane_emscripten_root "${_quorvane_emcc}" DIRECTORY)
  else()
    set(_quorvane_emscripten_root /usr/share/emscripten)
  endif()
endif()
set(_quorvane_emscripten_toolchain "${_quorvane_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${_quorvane_emscripten_toolchain}")
  message(FATAL_ERROR "No Emscripten at ${_quorvane_emscripten_root}: install it (Debian: emscripten) or set "
                      "QUORVANE_EMSCRIPTEN_ROOT to the folder holding emcc")
endif()
include("${_quorvane_emscripten_toolchain}")
if(QUORVANE_NODE_PATH)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUORVANE_NODE_PATH})
endif()
