# Helpers for the suite's targets and tests.

set(BEXA_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
set(BEXA_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "LC_ALL=C.UTF-8"
  "LANG=C.UTF-8"
  "TZ=UTC"
  "HOME=${BEXA_TEST_HOME}"
  "XDG_CONFIG_HOME=${BEXA_TEST_HOME}/.config"
  "XDG_RUNTIME_DIR=${BEXA_TEST_HOME}/runtime"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "BEXA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "BEXA_BINARY_DIR=${CMAKE_BINARY_DIR}"
  "BEXA_PYTHON=/usr/bin/python3"
  "BEXA_TEST_ENVIRONMENT=1"
)
# The same list for test programs started by hand (tests/TestEnvironment.cpp).
set(BEXA_TEST_ENV_DIR ${CMAKE_BINARY_DIR}/generated)
set(entries "")
set(sanitizer_options "")
foreach(entry IN LISTS BEXA_TEST_ENV)
  string(APPEND entries "    R\"bexa(${entry})bexa\",\n")
  if(entry MATCHES "^(ASAN|LSAN|UBSAN)_OPTIONS=(.*)$")
    string(APPEND sanitizer_options "#define BEXA_${CMAKE_MATCH_1}_OPTIONS R\"bexa(${CMAKE_MATCH_2})bexa\"\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${BEXA_TEST_ENV_DIR}/TestEnvironmentEntries.inc CONTENT "${entries}" @ONLY)
file(CONFIGURE OUTPUT ${BEXA_TEST_ENV_DIR}/SanitizerOptions.inc CONTENT "${sanitizer_options}" @ONLY)
file(MAKE_DIRECTORY ${BEXA_TEST_HOME}/.config ${BEXA_TEST_HOME}/runtime)
# Qt refuses a runtime folder that others can read.
file(CHMOD ${BEXA_TEST_HOME}/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# bexa_library(NAME SOURCES... [DEPENDS libs...])
# A subsystem library; the source root is on the include path, so headers are
# included as "records/CustomerFile.h".
function(bexa_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# The suite's version and each program's description, carried in every program's version
# block (an allocated ELF section, so stripping keeps it).
set(BEXA_SUITE_VERSION 2.0.8.0)
set(BEXA_DESCRIPTION_bexawiz "BexaWiz 98 - Quick Invoice Generation Wizard")
set(BEXA_DESCRIPTION_bexadata "BexaData 98 - Data Processing Utility")
set(BEXA_DESCRIPTION_bexaview "BexaViewer 98 - Archived Invoice Utility")
set(BEXA_DESCRIPTION_bexamail "BexaMailer 98 - Invoice by Email Utility")
set(BEXA_DESCRIPTION_bwiztbar "BexaWiz 98 Toolbar")
set(BEXA_DESCRIPTION_bw2setup "BexaWiz 98 Pro Install")

# bexa_program(NAME SOURCES... DEPENDS libs...): an executable of the suite with its
# version block, installed into the program folder and listed in the global property
# BEXA_PROGRAMS.
function(bexa_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(description "${BEXA_DESCRIPTION_${name}}")
  if(NOT description)
    set(description ${name})
  endif()
  set(block ${CMAKE_CURRENT_BINARY_DIR}/${name}_version_block.cpp)
  add_custom_command(OUTPUT ${block}
    COMMAND bexa_version_block ${block} ${BEXA_SUITE_VERSION}
      "CompanyName=HLV Software" "FileDescription=${description}" "InternalName=${name}"
      "LegalCopyright=Copyright (C) HLV Software" "OriginalFileName=${name}"
      "ProductName=BexaWiz 98"
    DEPENDS bexa_version_block VERBATIM)
  add_executable(${name} ${ARG_SOURCES} ${block})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  install(TARGETS ${name} RUNTIME DESTINATION .)
  set_property(GLOBAL APPEND PROPERTY BEXA_PROGRAMS ${name})
endfunction()

# bexa_test(NAME LABEL label SOURCES... DEPENDS libs... [QT]): a GoogleTest program whose
# cases run under CTest with the fixed test environment. QT adds a QApplication main.
function(bexa_test name)
  if(NOT BEXA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "LABEL" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} bexa_test_qt_main GTest::gtest Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} bexa_test_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Each case is its own CTest entry, named label.program.Suite.Case. The environment is a
  # list, which discovery's PROPERTIES would split, so a second include file sets it on the
  # discovered cases. Cases of one program were written to run one after another in the
  # shared test home, so they still never overlap.
  gtest_discover_tests(${name} TEST_PREFIX ${ARG_LABEL}.${name}. TEST_LIST ${name}_CASES
                       NO_PRETTY_VALUES TRUE DISCOVERY_TIMEOUT 60)
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${properties}
    "if(DEFINED ${name}_CASES)\n"
    "  set_tests_properties(\${${name}_CASES} PROPERTIES LABELS ${ARG_LABEL}\n"
    "    RESOURCE_LOCK ${name} ENVIRONMENT [==[${BEXA_TEST_ENV}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
endfunction()

# bexa_python_test(NAME LABEL label SCRIPT script [ARGS...]): a test whose oracle is a
# script run by Debian's Python (which sees aiosmtpd, dbfread and the standard library).
function(bexa_python_test name)
  if(NOT BEXA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;SCRIPT" "ARGS" ${ARGN})
  add_test(NAME ${ARG_LABEL}.${name} COMMAND /usr/bin/python3 ${ARG_SCRIPT} ${ARG_ARGS})
  set_tests_properties(${ARG_LABEL}.${name} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${BEXA_TEST_ENV}")
endfunction()

# bexa_python_oracle(NAME LABEL label TOOL source SCRIPT script DEPENDS libs...): builds a
# small tool from source and runs the Python oracle script with the tool's path.
function(bexa_python_oracle name)
  if(NOT BEXA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;TOOL;SCRIPT" "DEPENDS" ${ARGN})
  get_filename_component(tool ${ARG_TOOL} NAME_WE)
  set(tool ${ARG_LABEL}_${tool})
  add_executable(${tool} ${ARG_TOOL})
  target_link_libraries(${tool} PRIVATE ${ARG_DEPENDS})
  bexa_python_test(${name} LABEL ${ARG_LABEL}
    SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT}
    ARGS $<TARGET_FILE:${tool}>)
endfunction()

# bexa_benchmark(NAME SOURCES... DEPENDS libs...): a Google Benchmark program, built with
# the tests and run by hand (build/.../bench/NAME).
function(bexa_benchmark name)
  if(NOT BEXA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# bexa_fuzz(NAME SOURCES... DEPENDS libs...): a libFuzzer target, run for a bounded time as a test.
function(bexa_fuzz name)
  if(NOT BEXA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(bexa_fuzz_all ${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name} COMMAND ${name} -max_total_time=15 -rss_limit_mb=2048 ${corpus})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT "${BEXA_TEST_ENV}")
endfunction()
