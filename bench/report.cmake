# The report engine: a 100-page table document to a PDF file and to the preview.
bexa_benchmark(bench_report
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp
  DEPENDS bexa_report)
