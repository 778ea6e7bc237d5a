bexa_benchmark(bench_dataeditor
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_dataeditor.cpp
  DEPENDS bexa_dataeditor)
target_compile_definitions(bench_dataeditor PRIVATE
  BEXA_CSV_PYTHON_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/dataeditor_python_csv.py")
