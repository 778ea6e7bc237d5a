bexa_fuzz(fuzz_record_decoders
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_record_decoders.cpp
  DEPENDS bexa_records)
bexa_fuzz(fuzz_search_term
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_search_term.cpp
  DEPENDS bexa_logqueries)
