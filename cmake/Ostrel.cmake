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
# A suite that drives the real app in a window (a journey, a fault walk) or plays real video takes
# one of the run's window turns for each case: no more of them run at once than OSTREL_WINDOW_TURNS,
# so that their waits on real time still hold. `seconds` is about how long the whole suite runs on a quiet machine; each
# case is given its share, and a build folder with no times of its own yet starts the longest first
# by it, as ctest does by the times it has seen.
function(ostrel_window_suite name seconds)
  set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "window_turns:1" COST ${seconds})
endfunction()

# ostrel_test_cases(name TARGET target [FILTER pattern] [PREFIX command...] [ONE_ATTEMPT script marks])
# Registers every case of a GoogleTest program (those FILTER picks, all by default) with ctest as
# `name/Suite.Case`, each run in a process of its own, so that ctest spreads a long suite over the
# processors and a case that fails is retried and named alone. The cases are listed as ctest starts
# (and again only once the program is rebuilt), so the build runs no test program and a new case
# needs no line here. The sandbox a suite's set-up starts takes tens of milliseconds, and an X
# server (`tools/with-xvfb.sh`) about as long, so no case is grouped with another for its set-up.
# PREFIX goes before the program (`tools/with-xvfb.sh ...`). `name` itself is a test too, which lists
# the cases and fails where the program cannot: the properties given to it after this call, in the same
# folder (a time-out, labels, fixtures, a window turn...), are handed on to each case, and COST is
# shared out among them. A case of label `faults` is not retried; with ONE_ATTEMPT it runs under
# `script MARK`, MARK a file of its own in the folder `marks` (tests/faults/one-attempt.sh).
function(ostrel_test_cases name)
  cmake_parse_arguments(ARG "" "TARGET;FILTER" "PREFIX;ONE_ATTEMPT" ${ARGN})
  if(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  add_test(NAME ${name} COMMAND $<TARGET_FILE:${ARG_TARGET}> --gtest_list_tests --gtest_filter=${ARG_FILTER})
  set_property(GLOBAL PROPERTY OSTREL_CASES_${name}_TARGET ${ARG_TARGET})
  set_property(GLOBAL PROPERTY OSTREL_CASES_${name}_FILTER "${ARG_FILTER}")
  set_property(GLOBAL PROPERTY OSTREL_CASES_${name}_PREFIX "${ARG_PREFIX}")
  set_property(GLOBAL PROPERTY OSTREL_CASES_${name}_ONE_ATTEMPT "${ARG_ONE_ATTEMPT}")
  # At the end of the folder, once its set_tests_properties calls have been made.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _ostrel_write_test_cases [==[${name}]==])")
endfunction()

# The case list's script for `name`, which ctest runs as it starts (tests/support/ListCases.cmake),
# with the properties `name` was given; `name` keeps only what its listing needs.
function(_ostrel_write_test_cases name)
  foreach(key TARGET FILTER PREFIX ONE_ATTEMPT)
    get_property(${key} GLOBAL PROPERTY OSTREL_CASES_${name}_${key})
  endforeach()
  set(properties "")
  foreach(property ENVIRONMENT LABELS FIXTURES_REQUIRED RESOURCE_GROUPS RESOURCE_LOCK RUN_SERIAL PROCESSORS
                   WORKING_DIRECTORY)
    get_test_property(${name} ${property} value)
    if(NOT value STREQUAL "NOTFOUND")
      string(APPEND properties " ${property} [==[${value}]==]")
    endif()
  endforeach()
  get_test_property(${name} TIMEOUT timeout)
  if(timeout STREQUAL "NOTFOUND")
    ostrel_test_timeout(timeout 300)
  endif()
  get_test_property(${name} COST cost)
  if(cost STREQUAL "NOTFOUND")
    set(cost 0)
  endif()
  get_test_property(${name} LABELS labels)
  set(once OFF)
  if("faults" IN_LIST labels)
    set(once ON)
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}-cases.cmake)
  file(GENERATE OUTPUT ${script} CONTENT "set(ostrel_name [==[${name}]==])
set(ostrel_program [==[$<TARGET_FILE:${TARGET}>]==])
set(ostrel_filter [==[${FILTER}]==])
set(ostrel_prefix [==[${PREFIX}]==])
set(ostrel_one_attempt [==[${ONE_ATTEMPT}]==])
set(ostrel_once ${once})
set(ostrel_timeout ${timeout})
set(ostrel_cost ${cost})
set(ostrel_properties [====[${properties}]====])
set(ostrel_runner [==[${PROJECT_SOURCE_DIR}/tools/run-case.sh]==])
set(ostrel_retried [==[${PROJECT_BINARY_DIR}/Testing/Retried]==])
set(ostrel_list [==[${CMAKE_CURRENT_BINARY_DIR}/${name}-cases.list.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/tests/support/ListCases.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  # The listing: offscreen, with no fixture, turn or lock of the cases', and quick.
  set_tests_properties(${name} PROPERTIES LABELS listing TIMEOUT 60 COST 0 RUN_SERIAL FALSE
    FIXTURES_REQUIRED "" RESOURCE_GROUPS "" RESOURCE_LOCK "" PROCESSORS 1 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# ostrel_add_test(name SOURCES ... DEPS ... LABELS ... [FILTER pattern])
# A GoogleTest executable whose cases (those FILTER picks, all by default) are registered with CTest
# (ostrel_test_cases); tests run headless and offscreen. The cases FILTER leaves out can be given
# other properties under another name: ostrel_test_cases(other TARGET test_<name> FILTER ...).
function(ostrel_add_test name)
  cmake_parse_arguments(ARG "" "FILTER" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_compile_options(test_${name} PRIVATE ${OSTREL_WARNINGS})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} ostrel::testsupport GTest::gtest)
  set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  if(OSTREL_SANITIZE_THREAD)
    add_dependencies(test_${name} ostrel-vfork-clones) # preloaded by the tsan test preset
  endif()
  ostrel_test_cases(${name} TARGET test_${name} FILTER "${ARG_FILTER}")
  ostrel_test_timeout(timeout 300)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR};OSTREL_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT ${timeout} LABELS "${ARG_LABELS}")
endfunction()

# ostrel_qml_folder(var)
# The QML and JavaScript files of the current folder's qml/ and its subfolders, found anew when one
# is added, each served under its own name at the top of its module (qrc:/Ostrel/X/Name.qml rather
# than .../qml/forms/Name.qml), so that a subfolder sorts files by topic without changing a type name
# or an address.
function(ostrel_qml_folder var)
  file(GLOB_RECURSE files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS qml/*.qml qml/*.js)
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
