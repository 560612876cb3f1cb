# How a test is added: the helpers of the tests' CMakeLists files (only with BUILD_TESTING).

set(TAV_TEST_DATA ${CMAKE_SOURCE_DIR}/tests/fixtures)

# The program of test `name` in build/tests, with the paths of the fixtures, the built programs,
# the sources and the test tools, run by CTest as `command` with a timeout and the environment
# `env`. A test that ends with 77 could not run here (tests/support/TestSkips.h) and is reported
# as skipped.
function(tav_add_test_program name sources libs timeout env)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libs})
  target_compile_definitions(${name} PRIVATE
    TAV_TEST_DATA="${TAV_TEST_DATA}"
    TAV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tav_use_test_tools(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${env}")
endfunction()

# tav_add_test(NAME n SOURCES s... [LIBS l...] [TIMEOUT sec] [ENV k=v...])
# Every test runs headless, with a timeout, in its own scratch folder.
function(tav_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  tav_add_test_program(${T_NAME} "${T_SOURCES}" "${T_LIBS}" ${T_TIMEOUT}
    "QT_QPA_PLATFORM=offscreen;TAV_AUDIO_OUTPUT=null;${TAV_SANITIZER_ENV};${T_ENV}"
    ${T_NAME})
endfunction()

# tav_add_xvfb_test(NAME n SOURCES s... [LIBS l...] [TIMEOUT sec] [ENV k=v...])
# A test on a real X server of its own (xvfb-run), for what the offscreen platform cannot show:
# screenshots by another X client, real input, activation coming back from another program.
function(tav_add_xvfb_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  tav_add_test_program(${T_NAME} "${T_SOURCES}" "${T_LIBS};${XCB_LIBRARY}" ${T_TIMEOUT}
    "QT_QPA_PLATFORM=xcb;TAV_AUDIO_OUTPUT=null;${TAV_SANITIZER_ENV};${T_ENV}"
    ${XVFB_RUN_PROGRAM} -a -s "-screen 0 1280x1024x24 -nolisten tcp" $<TARGET_FILE:${T_NAME}>)
  target_include_directories(${T_NAME} PRIVATE ${XCB_INCLUDE_DIR})
endfunction()
