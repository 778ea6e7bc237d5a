# platform/core: dates, numbers, Windows-1252 texts and INI files.
bexa_fuzz(fuzz_dates SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_dates.cpp DEPENDS bexa_platform_core)
bexa_fuzz(fuzz_cp1252 SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_cp1252.cpp DEPENDS bexa_platform_core)
bexa_fuzz(fuzz_inifile SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_inifile.cpp DEPENDS bexa_platform_core)
