# Which headers each layer of the program can reach: a wrong-way include
# must find no file, while the headers a layer may use are found with all
# they include. Run as cmake -DCOMPILER=... -DLAYERS=<build>/layers -DWORK=<dir> -P.
#
# Each case: the layer, the header, and whether the layer may include it.
set(cases
  "quorvane_model model/DetectorState.h yes"
  "quorvane_model app/MainWindow.h no"
  "quorvane_model platform/DrawingSurface.h no"
  "quorvane_traces traces/Painters.h yes"
  "quorvane_traces traces/Levels.h yes"
  "quorvane_traces app/MainWindow.h no"
  "quorvane_traces dialog/SupportTextDialog.h no"
  "quorvane_traces platform/WindowSystem.h no"
  "quorvane_traces platform/raster/RasterCanvas.h no"
  "quorvane_dialog dialog/SupportTextDialog.h yes"
  "quorvane_dialog resources/DialogTemplates.h yes"
  "quorvane_dialog traces/Painters.h no"
  "quorvane_dialog model/DetectorState.h no"
  "quorvane_app app/MainWindow.h yes"
  "quorvane_app app/PageModel.h yes"
  "quorvane_app traces/Levels.h yes"
  "quorvane_app platform/raster/RasterSurface.h no"
  "quorvane_app platform/pixelwindow/PixelWindow.h no"
  "quorvane_raster platform/raster/RasterSurface.h yes"
  "quorvane_raster platform/WindowSystem.h no"
  "quorvane_raster model/DetectorState.h no"
  "quorvane_qt platform/pixelwindow/PixelWindow.h yes"
  "quorvane_qt app/MainWindow.h no"
  "quorvane_qt model/DetectorState.h no"
  "quorvane_web app/PageModel.h yes"
  "quorvane_web platform/pixelwindow/PixelFonts.h yes"
  "quorvane_web model/DetectorState.h no"
  "quorvane_web traces/Levels.h no"
  "quorvane_win32 platform/WindowSystem.h yes"
  "quorvane_win32 app/MainWindow.h no"
  "quorvane_win32 platform/raster/RasterCanvas.h no")

set(failures "")
set(checked 0)
file(MAKE_DIRECTORY ${WORK})
foreach(case IN LISTS cases)
  string(REPLACE " " ";" case "${case}")
  list(GET case 0 layer)
  list(GET case 1 header)
  list(GET case 2 allowed)
  if(NOT IS_DIRECTORY ${LAYERS}/${layer})
    continue() # a toolkit this build does not have
  endif()
  math(EXPR checked "${checked} + 1")
  file(WRITE ${WORK}/probe.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -E -I${LAYERS}/${layer} ${WORK}/probe.cpp
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(allowed AND NOT result EQUAL 0)
    string(APPEND failures "\n${layer} may include ${header}, but: ${error}")
  elseif(NOT allowed AND result EQUAL 0)
    string(APPEND failures "\n${layer} reaches ${header}, which it may not include")
  elseif(NOT allowed AND NOT error MATCHES "${header}[^\n]*(No such file|not found)")
    string(APPEND failures "\n${layer} fails on ${header} for another reason than a missing file: ${error}")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no layer of the build was found in ${LAYERS}")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${checked} includes checked")
