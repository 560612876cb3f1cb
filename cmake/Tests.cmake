# How a test is added: the helpers of the tests' CMakeLists files (only with BUILD_TESTING).

set(TAV_TEST_DATA ${CMAKE_SOURCE_DIR}/tests/fixtures)

# tav_add_test(NAME n SOURCES s... [LIBS l...] [TIMEOUT sec] [ENV k=v...])
# Every test runs headless, with a timeout, in its own scratch folder; a test that ends with 77
# could not run here (tests/support/TestSkips.h) and is reported as skipped.
function(tav_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    TAV_TEST_DATA="${TAV_TEST_DATA}"
    TAV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tav_use_test_tools(${T_NAME})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAV_AUDIO_OUTPUT=null;${TAV_SANITIZER_ENV};${T_ENV}")
endfunction()

# tav_add_xvfb_test(NAME n SOURCES s... [LIBS l...] [TIMEOUT sec] [ENV k=v...])
# A test on a real X server of its own (xvfb-run), for what the offscreen platform cannot show:
# screenshots by another X client, real input, activation coming back from another program.
function(tav_add_xvfb_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ${XCB_LIBRARY})
  target_include_directories(${T_NAME} PRIVATE ${XCB_INCLUDE_DIR})
  target_compile_definitions(${T_NAME} PRIVATE
    TAV_TEST_DATA="${TAV_TEST_DATA}"
    TAV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tav_use_test_tools(${T_NAME})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME}
    COMMAND ${XVFB_RUN_PROGRAM} -a -s "-screen 0 1280x1024x24 -nolisten tcp" $<TARGET_FILE:${T_NAME}>)
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;TAV_AUDIO_OUTPUT=null;${TAV_SANITIZER_ENV};${T_ENV}")
endfunction()

