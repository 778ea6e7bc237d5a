bexa_benchmark(bench_mail SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_mail.cpp DEPENDS bexa_mail)
if(TARGET bench_mail)
  target_compile_definitions(bench_mail PRIVATE BEXA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
