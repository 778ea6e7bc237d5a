bexa_benchmark(bench_inifile SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_inifile.cpp
  DEPENDS bexa_platform_core)
