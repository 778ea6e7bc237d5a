# The invoice form: a 1,500-item invoice laid out to a PDF print file.
bexa_benchmark(bench_invoice
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_invoice.cpp
  DEPENDS bexa_invoice)
