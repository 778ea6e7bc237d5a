bexa_benchmark(bench_mailer SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_mailer.cpp DEPENDS bexa_mailer)
if(TARGET bench_mailer)
  target_compile_definitions(bench_mailer PRIVATE BEXA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
