# The page's scripts (platform/web/page/): ES modules, one job each, bundled
# by esbuild (from `npm ci` at the top of the source tree) into the one
# classic script that Emscripten links ahead of the program with --pre-js.
# What they share with the program, generated/shared.js, is written from the
# program's own headers by tools/web/PageConstants.cpp, built for Node and
# run under the cross build's emulator. The modules are copied beside it, so
# that the bundler and the unit tests under Node find them all in one folder.
#
# Sets QUORVANE_PAGE_SCRIPTS to the bundle, made by the target
# quorvane_page_scripts; with the tests, adds the lint of the page's scripts,
# the tests' scripts and the tools (PageScriptsLint), and the unit tests under
# Node of the modules that touch no page (PageScriptsUnitTest).

set(QUORVANE_ESBUILD ${CMAKE_CURRENT_SOURCE_DIR}/node_modules/.bin/esbuild)
if(NOT EXISTS ${QUORVANE_ESBUILD})
  message(FATAL_ERROR "The page's scripts are bundled by esbuild: run `npm ci` in ${CMAKE_CURRENT_SOURCE_DIR}")
endif()
find_program(QUORVANE_NODE NAMES node nodejs REQUIRED)

set(QUORVANE_PAGE_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page)
set(QUORVANE_PAGE_MODULES ${PROJECT_BINARY_DIR}/page-modules)
set(QUORVANE_PAGE_FILES package.json main.js start.js program.js keys.js queue.js timers.js input.js canvas.js
                        screen.js fitting.js fonts.js fontsize.js boxes.js display.js link.js linkplan.js notes.js
                        player.js readout.js scrollcue.js textblocks.js words.js screenkeys.js)
set(QUORVANE_PAGE_SHARED ${QUORVANE_PAGE_MODULES}/generated/shared.js)
# The browsers the page is built for; the bundler lowers newer syntax to what
# all of them run.
set(QUORVANE_PAGE_TARGETS chrome80,firefox102,safari15.4)

add_executable(quorvane_page_constants tools/web/PageConstants.cpp)
quorvane_whole_tree(quorvane_page_constants)
target_link_options(quorvane_page_constants PRIVATE -sENVIRONMENT=node -sNODERAWFS=1)
add_custom_command(
  OUTPUT ${QUORVANE_PAGE_SHARED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVANE_PAGE_MODULES}/generated
  COMMAND quorvane_page_constants ${QUORVANE_PAGE_SHARED}
  DEPENDS quorvane_page_constants
  COMMENT "What the page's scripts share with the program, from its headers"
  VERBATIM)

set(QUORVANE_PAGE_COPIES)
foreach(file IN LISTS QUORVANE_PAGE_FILES)
  add_custom_command(
    OUTPUT ${QUORVANE_PAGE_MODULES}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_PAGE_SOURCE}/${file} ${QUORVANE_PAGE_MODULES}/${file}
    DEPENDS ${QUORVANE_PAGE_SOURCE}/${file}
    VERBATIM)
  list(APPEND QUORVANE_PAGE_COPIES ${QUORVANE_PAGE_MODULES}/${file})
endforeach()

# One function around the bundle, strict as its modules are, so that none of
# its names meets the generated script's. Emscripten's optimiser takes out
# the white space of a build that ships but keeps every name; the bundler
# shortens the names inside the function (1.4 KB off the gzipped script).
set(QUORVANE_PAGE_SCRIPTS ${PROJECT_BINARY_DIR}/page-bundle/quorvane-page.js)
set(QUORVANE_PAGE_NAMES)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(QUORVANE_PAGE_NAMES --minify-identifiers)
endif()
add_custom_command(
  OUTPUT ${QUORVANE_PAGE_SCRIPTS}
  COMMAND ${QUORVANE_ESBUILD} ${QUORVANE_PAGE_MODULES}/main.js --bundle --format=esm
          --target=${QUORVANE_PAGE_TARGETS} --log-level=warning "--banner:js=(function () { 'use strict';"
          "--footer:js=})();" ${QUORVANE_PAGE_NAMES} --outfile=${QUORVANE_PAGE_SCRIPTS}
  DEPENDS ${QUORVANE_PAGE_COPIES} ${QUORVANE_PAGE_SHARED}
  COMMENT "The page's scripts in one script, ${QUORVANE_PAGE_SCRIPTS}"
  VERBATIM)
add_custom_target(quorvane_page_scripts ALL DEPENDS ${QUORVANE_PAGE_SCRIPTS})

if(QUORVANE_BUILD_TESTS)
  add_test(NAME PageScriptsLint COMMAND ${QUORVANE_NODE} node_modules/eslint/bin/eslint.js --max-warnings=0 .
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(PageScriptsLint PROPERTIES TIMEOUT 120 LABELS lint)
  add_test(NAME PageScriptsUnitTest COMMAND ${QUORVANE_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/unit/)
  set_tests_properties(PageScriptsUnitTest PROPERTIES ENVIRONMENT "QUORVANE_PAGE_MODULES=${QUORVANE_PAGE_MODULES}"
                                                      TIMEOUT 120 LABELS unit)
endif()
