# The pictures of the display in docs/, made by the snapshot tool from the
# version being built, so they never show an older one:
#
#   cmake --build --preset linux --target docs-pictures
#
# Each row: file name, client size, keys pressed after the first paint.
set(QUORVANE_DOCS_PICTURES
    "screen.png|1000x600|"
    "peak.png|1000x600|F1"
    "quasi-peak.png|1000x600|F2"
    "average.png|1000x600|F3"
    "detectors.png|1000x600|F1,F2,F3,Up,Up,Up,Up,Up"
    "qt-992x673.png|992x673|")

set(QUORVANE_DOCS_PICTURE_COMMANDS)
foreach(row IN LISTS QUORVANE_DOCS_PICTURES)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 file)
  list(GET row 1 size)
  list(GET row 2 keys)
  set(command $<TARGET_FILE:quorvane-snapshot> --size ${size})
  if(keys)
    list(APPEND command --keys ${keys})
  endif()
  list(APPEND QUORVANE_DOCS_PICTURE_COMMANDS COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${command}
       -o ${PROJECT_SOURCE_DIR}/docs/${file})
endforeach()

add_custom_target(docs-pictures ${QUORVANE_DOCS_PICTURE_COMMANDS}
                  DEPENDS quorvane-snapshot
                  COMMENT "The display's pictures in docs/, from quorvane-snapshot"
                  VERBATIM)
