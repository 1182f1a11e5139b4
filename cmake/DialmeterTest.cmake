# SPDX-License-Identifier: GPL-3.0-or-later
# add_dialmeter_test(NAME source... LABEL label [LAUNCHER command...]): one QtTest program,
# registered with ctest under its label, run through the launcher when one is given, on
# the offscreen platform.
# The labels: unit (QtCore logic: no display, no root, quick), widgets (windows, offscreen;
# these tests also link the windows library), e2e (the built programs), reliability (long
# runs against damage, clock moves and a model), desktop (the meter in desktop sessions),
# system (tests that change the machine; registered only with DIALMETER_SYSTEM_TESTS).
function(add_dialmeter_test name)
  cmake_parse_arguments(T "" "LABEL" "LAUNCHER" ${ARGN})
  if(NOT T_LABEL MATCHES "^(unit|widgets|e2e|reliability|desktop|system)$")
    message(FATAL_ERROR "add_dialmeter_test(${name}): LABEL unit, widgets, e2e, reliability, desktop or system")
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE dialmeter_core dialmeter_testsupport Qt6::Test)
  if(T_LABEL STREQUAL "widgets")
    target_link_libraries(${name} PRIVATE dialmeter_windows)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120 LABELS ${T_LABEL})
endfunction()
