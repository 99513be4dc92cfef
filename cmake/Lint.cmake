# The lint of tools/check-lint.sh, as a build target and as test suites.
# `ostrel_qmllint` runs qmllint over every QML module of the app (each module's own lint target).
get_property(ostrel_qml_modules GLOBAL PROPERTY OSTREL_QML_MODULES)
add_custom_target(ostrel_qmllint)
foreach(module IN LISTS ostrel_qml_modules)
  add_dependencies(ostrel_qmllint ${module}_qmllint)
endforeach()

# The suite `lint_qml`, label `lint`.
if(OSTREL_BUILD_TESTS AND NOT OSTREL_SANITIZE AND NOT OSTREL_FUZZ)
  add_test(NAME lint_qml COMMAND ${PROJECT_SOURCE_DIR}/tools/check-lint.sh --build ${PROJECT_BINARY_DIR} qml)
  set_tests_properties(lint_qml PROPERTIES LABELS lint TIMEOUT 300)
endif()
