# ostrel_add_library(name SOURCES ... DEPS ...)
# One CMake library per folder under src/. Headers lie beside the sources and are
# included as "<module>/<Header>.h" from the src/ root.
function(ostrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(ostrel_${name} STATIC ${ARG_SOURCES})
  add_library(ostrel::${name} ALIAS ostrel_${name})
  target_include_directories(ostrel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(ostrel_${name} PRIVATE ${OSTREL_WARNINGS})
  target_link_libraries(ostrel_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(ostrel_${name} PROPERTIES AUTOMOC ON)
endfunction()

# ostrel_add_test(name SOURCES ... DEPS ...)
# A GoogleTest executable registered with CTest; tests run headless and offscreen.
function(ostrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_compile_options(test_${name} PRIVATE ${OSTREL_WARNINGS})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} ostrel::testsupport GTest::gtest)
  set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR};OSTREL_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 300 LABELS "${ARG_LABELS}")
endfunction()
