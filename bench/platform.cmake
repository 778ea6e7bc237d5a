# platform/core, platform/gui and widgets: INI reads, number and date texts, widget-boundary text
# conversion and flat-button images.
bexa_benchmark(bench_inifile SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_inifile.cpp
  DEPENDS bexa_platform_core)
bexa_benchmark(bench_formatting SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_formatting.cpp
  DEPENDS bexa_platform_core)
bexa_benchmark(bench_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_gui.cpp
  DEPENDS bexa_widgets)
