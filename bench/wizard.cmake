bexa_benchmark(bench_wizard
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_wizard.cpp
  DEPENDS bexa_wizard)
