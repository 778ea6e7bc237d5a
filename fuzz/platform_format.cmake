# Date, number and Windows-1252 texts of platform/core.
bexa_fuzz(fuzz_dates SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_dates.cpp DEPENDS bexa_platform_core)
bexa_fuzz(fuzz_cp1252 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_cp1252.cpp DEPENDS bexa_platform_core)
