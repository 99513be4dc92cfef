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

# ostrel_test_timeout(var seconds)
# A test's time-out in this build: longer where sanitizers slow the code down.
function(ostrel_test_timeout var seconds)
  math(EXPR scaled "${seconds} * ${OSTREL_TEST_TIME_FACTOR}")
  set(${var} ${scaled} PARENT_SCOPE)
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
  ostrel_test_timeout(timeout 300)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR};OSTREL_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT ${timeout} LABELS "${ARG_LABELS}")
endfunction()

# ostrel_qml_folder(var)
# The QML files of the current folder's qml/, found anew when one is added, each served under its
# own name at the top of its module (qrc:/Ostrel/X/Name.qml rather than .../qml/Name.qml).
function(ostrel_qml_folder var)
  file(GLOB files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS qml/*.qml)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# ostrel_add_qml_library(name URI Ostrel.X QML_FILES ... SOURCES ... DEPS ... RESOURCES ...)
# A static library that is also a QML module. C++ types register with QML_ELEMENT.
# The module's files live under qrc:/Ostrel/X/. The app links ostrel::<name>_plugin and
# imports it with Q_IMPORT_QML_PLUGIN(<URI with dots as underscores>Plugin).
function(ostrel_add_qml_library name)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  string(REPLACE "." "/" module_path ${ARG_URI})
  qt_add_library(ostrel_${name} STATIC)
  add_library(ostrel::${name} ALIAS ostrel_${name})
  qt_add_qml_module(ostrel_${name}
    URI ${ARG_URI}
    VERSION 1.0
    OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_path}
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES})
  target_include_directories(ostrel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(ostrel_${name} PRIVATE ${OSTREL_WARNINGS})
  target_link_libraries(ostrel_${name} PUBLIC Qt6::Quick ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  add_library(ostrel::${name}_plugin ALIAS ostrel_${name}plugin)
endfunction()
# Note: a QML file that uses its own module's C++ types imports its module by URI.
