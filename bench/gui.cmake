# Widget-boundary text conversion and flat-button images.
bexa_benchmark(bench_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/GuiBenchmark.cpp
  DEPENDS bexa_platform_gui bexa_mailer)
