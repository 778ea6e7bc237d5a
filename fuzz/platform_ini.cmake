bexa_fuzz(fuzz_inifile SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_inifile.cpp
  DEPENDS bexa_platform_core)
