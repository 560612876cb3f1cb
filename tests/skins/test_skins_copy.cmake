# Run by CTest as a script: cmake -DSKINS_SOURCE=... -DSKINS_MODULE=... -DSCRATCH=... -DGENERATOR=...
#   -DMAKE_PROGRAM=... -P test_skins_copy.cmake
# A copy of skins/ is copied into bin/skins by a project of its own in SCRATCH, built with the
# skins target of SKINS_MODULE. bin/skins must hold every skin file, byte for byte; an edited file
# must reach it on the next build, and nothing else be copied again.

set(src ${SCRATCH}/src)
set(bin ${SCRATCH}/build)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${src})
file(COPY ${SKINS_SOURCE} DESTINATION ${src})
file(WRITE ${src}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\n"
  "project(skins_copy LANGUAGES NONE)\n"
  "include(${SKINS_MODULE})\n"
  "tav_add_skins_target(\${CMAKE_SOURCE_DIR}/skins \${CMAKE_BINARY_DIR}/bin/skins)\n")

# Configures once, or builds; fails the test on an error. The build's log goes to `log`.
function(run_step log)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
  set(${log} "${out}" PARENT_SCOPE)
endfunction()

function(build log)
  run_step(out ${CMAKE_COMMAND} --build ${bin})
  set(${log} "${out}" PARENT_SCOPE)
endfunction()

# The skin files the build copied, by their "Copying skin file" lines.
function(copied_files log result)
  string(REGEX MATCHALL "Copying skin file [^\r\n]+" lines "${log}")
  set(files)
  foreach(line ${lines})
    string(REPLACE "Copying skin file " "" file "${line}")
    list(APPEND files ${file})
  endforeach()
  list(SORT files)
  set(${result} "${files}" PARENT_SCOPE)
endfunction()

# bin/skins holds exactly the files of the skins folder, each the same.
function(expect_same_skins)
  file(GLOB_RECURSE sources RELATIVE ${src}/skins ${src}/skins/*)
  file(GLOB_RECURSE copies RELATIVE ${bin}/bin/skins ${bin}/bin/skins/*)
  list(SORT sources)
  list(SORT copies)
  if(NOT sources STREQUAL copies)
    set(missing ${sources})
    list(REMOVE_ITEM missing ${copies})
    set(extra ${copies})
    list(REMOVE_ITEM extra ${sources})
    message(FATAL_ERROR "bin/skins differs from skins/: missing [${missing}], extra [${extra}]"
      " (is every skin file listed in cmake/Skins.cmake?)")
  endif()
  foreach(file ${sources})
    file(SHA256 ${src}/skins/${file} a)
    file(SHA256 ${bin}/bin/skins/${file} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "bin/skins/${file} is not the same as skins/${file}")
    endif()
  endforeach()
endfunction()

run_step(configured ${CMAKE_COMMAND} -S ${src} -B ${bin} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
build(first)
expect_same_skins()
copied_files("${first}" files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "the first build copied nothing:\n${first}")
endif()

# Nothing changed: nothing is copied.
build(again)
copied_files("${again}" files)
if(files)
  message(FATAL_ERROR "a build with no change copied [${files}]")
endif()

# Two edited files, one picture and one text, are copied, and only they.
file(APPEND ${src}/skins/Platinum/main.bmp "edited")
file(APPEND ${src}/skins/Midnight/readme.txt "An edited line.\n")
build(edited)
expect_same_skins()
copied_files("${edited}" files)
if(NOT files STREQUAL "Midnight/readme.txt;Platinum/main.bmp")
  message(FATAL_ERROR "after editing two files the build copied [${files}]:\n${edited}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
