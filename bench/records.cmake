bexa_benchmark(bench_records
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_records.cpp
  DEPENDS bexa_logqueries bexa_viewer)
bexa_benchmark(bench_filing
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_filing.cpp
  DEPENDS bexa_records)
