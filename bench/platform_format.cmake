# Number and date texts of platform/core.
bexa_benchmark(bench_formatting SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FormattingBenchmark.cpp DEPENDS bexa_platform_core)
