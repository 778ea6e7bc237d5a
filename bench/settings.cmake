# Settings: the invoice form reads its layout key by key on every render.
bexa_benchmark(bench_layout_settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_layout_settings.cpp
  DEPENDS bexa_records)
target_compile_definitions(bench_layout_settings PRIVATE BEXA_BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
