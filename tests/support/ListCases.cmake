# Run by ctest as it starts, once for each test program registered with ostrel_test_cases: lists the
# program's cases and registers each as a test of its own, with the properties the program's entry
# was given. The list is made again only when the program, or what registers it, is newer than it.
# Set by the caller: ostrel_name, ostrel_program, ostrel_filter, ostrel_prefix, ostrel_one_attempt,
# ostrel_once, ostrel_timeout, ostrel_cost, ostrel_properties, ostrel_runner, ostrel_retried and
# ostrel_list.
if(NOT EXISTS "${ostrel_program}")
  return()
endif()
if(NOT EXISTS "${ostrel_list}" OR "${ostrel_program}" IS_NEWER_THAN "${ostrel_list}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${ostrel_list}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${ostrel_list}")
  # The programs make a Qt application before they list; ctest's own environment is left as it was.
  set(ostrel_platform "$ENV{QT_QPA_PLATFORM}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${ostrel_program}" --gtest_list_tests "--gtest_filter=${ostrel_filter}"
    OUTPUT_VARIABLE ostrel_out ERROR_QUIET RESULT_VARIABLE ostrel_status TIMEOUT 60)
  set(ENV{QT_QPA_PLATFORM} "${ostrel_platform}")
  # The program's own entry fails with what went wrong.
  if(NOT ostrel_status EQUAL 0)
    return()
  endif()
  # A parameterised case is listed with its parameter after a `#`, which may hold anything.
  string(REGEX REPLACE "  #[^\n]*" "" ostrel_out "${ostrel_out}")
  string(REGEX REPLACE "[;\\[\\]]" "" ostrel_out "${ostrel_out}")
  string(REPLACE "\n" ";" ostrel_lines "${ostrel_out}")
  set(ostrel_cases "")
  set(ostrel_suite "")
  foreach(line IN LISTS ostrel_lines)
    if(line MATCHES "^([^ ]+)\\.$")
      set(ostrel_suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT ostrel_suite STREQUAL "")
      set(ostrel_case "${CMAKE_MATCH_1}")
      # Disabled cases are left to a run that names them.
      if(NOT ostrel_suite MATCHES "(^|/)DISABLED_" AND NOT ostrel_case MATCHES "^DISABLED_")
        list(APPEND ostrel_cases "${ostrel_suite}.${ostrel_case}")
      endif()
    endif()
  endforeach()
  list(LENGTH ostrel_cases ostrel_count)
  # The entry's cost shared out, in hundredths.
  set(ostrel_share 0)
  if(ostrel_count GREATER 0)
    math(EXPR ostrel_share "(${ostrel_cost} * 100) / ${ostrel_count}")
  endif()
  math(EXPR ostrel_units "${ostrel_share} / 100")
  math(EXPR ostrel_hundredths "${ostrel_share} % 100 + 100")
  string(SUBSTRING "${ostrel_hundredths}" 1 2 ostrel_hundredths)
  # A retried case has its time-out twice over, and each attempt its own.
  if(ostrel_once)
    math(EXPR ostrel_case_timeout "${ostrel_timeout} + 30")
    set(ostrel_retry --once)
  else()
    math(EXPR ostrel_case_timeout "${ostrel_timeout} * 2 + 30")
    set(ostrel_retry "")
  endif()
  set(ostrel_text "")
  foreach(case IN LISTS ostrel_cases)
    set(entry "${ostrel_name}/${case}")
    set(command "[==[${ostrel_runner}]==] --name [==[${entry}]==] --record [==[${ostrel_retried}]==]")
    string(APPEND command " --limit ${ostrel_timeout} ${ostrel_retry} --")
    if(ostrel_one_attempt)
      list(GET ostrel_one_attempt 0 script)
      list(GET ostrel_one_attempt 1 marks)
      string(MAKE_C_IDENTIFIER "${entry}" mark)
      string(APPEND command " [==[${script}]==] [==[${marks}/${mark}]==]")
    endif()
    foreach(word IN LISTS ostrel_prefix)
      string(APPEND command " [==[${word}]==]")
    endforeach()
    string(APPEND command " [==[${ostrel_program}]==] [==[--gtest_filter=${case}]==]")
    string(APPEND ostrel_text "add_test([==[${entry}]==] ${command})\n")
    string(APPEND ostrel_text "set_tests_properties([==[${entry}]==] PROPERTIES TIMEOUT ${ostrel_case_timeout}")
    string(APPEND ostrel_text " COST ${ostrel_units}.${ostrel_hundredths}${ostrel_properties})\n")
  endforeach()
  file(WRITE "${ostrel_list}" "${ostrel_text}")
endif()
include("${ostrel_list}")
