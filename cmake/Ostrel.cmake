# ostrel_add_library(name SOURCES ... DEPS ...)
# One CMake library per folder under src/. Headers lie beside the sources and are
# included as "<module>/<Header>.h" from the src/ root.
function(ostrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(ostrel_${name} STATIC ${ARG_SOURCES})
  add_library(ostrel::${name} ALIAS ostrel_${name})
  target_include_directories(ostrel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(ostrel_${name} PRIVATE ${OSTREL_APP_CODE_OPTIONS} ${OSTREL_WARNINGS})
  target_link_libraries(ostrel_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(ostrel_${name} PROPERTIES AUTOMOC ON)
endfunction()

# ostrel_test_timeout(var seconds)
# A test's time-out in this build: longer where sanitizers slow the code down.
function(ostrel_test_timeout var seconds)
  math(EXPR scaled "${seconds} * ${OSTREL_TEST_TIME_FACTOR}")
  set(${var} ${scaled} PARENT_SCOPE)
endfunction()

# ostrel_window_suite(name seconds)
# A suite that drives the real app in a window (a journey, a fault walk) takes one of the run's
# window turns: no more of them run at once than OSTREL_WINDOW_TURNS, so that their waits on real
# time still hold. `seconds` is about how long it runs on a quiet machine; a build folder with no
# times of its own yet starts the longest first by it, as ctest does by the times it has seen.
function(ostrel_window_suite name seconds)
  set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "window_turns:1" COST ${seconds})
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

# ostrel_add_qml_library(name URI Ostrel.X QML_FILES ... SOURCES ... DEPS ... RESOURCES ... [TYPES_PATH dir])
# A static library that is also a QML module. C++ types register with QML_ELEMENT.
# The module's files live under qrc:/Ostrel/X/. The app links ostrel::<name>_plugin and
# imports it with Q_IMPORT_QML_PLUGIN(<URI with dots as underscores>Plugin). TYPES_PATH is a folder
# of type information for the QML tools, for a module that registers its types only at run time.
function(ostrel_add_qml_library name)
  cmake_parse_arguments(ARG "" "URI;TYPES_PATH" "SOURCES;QML_FILES;RESOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  string(REPLACE "." "/" module_path ${ARG_URI})
  # The module's types build on Qt Quick's and on those of the app's modules it links; saying so in
  # its qmldir lets the QML tools resolve them.
  set(qml_dependencies QtQuick)
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    if(TARGET ${dep})
      get_target_property(dep_uri ${dep} OSTREL_QML_URI)
      if(dep_uri)
        list(APPEND qml_dependencies ${dep_uri})
      endif()
    endif()
  endforeach()
  qt_add_library(ostrel_${name} STATIC)
  add_library(ostrel::${name} ALIAS ostrel_${name})
  set_target_properties(ostrel_${name} PROPERTIES OSTREL_QML_URI ${ARG_URI})
  set_property(GLOBAL APPEND PROPERTY OSTREL_QML_MODULES ostrel_${name})
  # A screen family is linked into the app, and its QML module imported, by being here.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/src/screens/")
    set_property(GLOBAL APPEND PROPERTY OSTREL_SCREEN_FAMILIES ${name})
  endif()
  qt_add_qml_module(ostrel_${name}
    URI ${ARG_URI}
    VERSION 1.0
    DEPENDENCIES ${qml_dependencies}
    IMPORT_PATH ${ARG_TYPES_PATH}
    OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_path}
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES})
  target_include_directories(ostrel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(ostrel_${name} PRIVATE ${OSTREL_APP_CODE_OPTIONS} ${OSTREL_WARNINGS})
  target_link_libraries(ostrel_${name} PUBLIC Qt6::Quick ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  add_library(ostrel::${name}_plugin ALIAS ostrel_${name}plugin)
endfunction()
# Note: a QML file that uses its own module's C++ types imports its module by URI.
