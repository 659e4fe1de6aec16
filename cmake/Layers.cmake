# Helpers that keep one CMake target per folder. Sources are globbed, so adding a file
# to a folder needs no edit here; a folder with no sources yet is an interface target.

# add_layer_library(<target> [DEPS <targets or imported libs>...])
# Builds the .cpp files of the calling folder into a static library.
function(add_layer_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    # Libraries that link one another (the game program, its running game and its screens) are
    # repeated on the link line often enough for a symbol one pulls in late to still be found.
    set_target_properties(${target} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# add_folder_tests(LIBS <targets>... [ENV <VAR=value>...])
# Every <name>_test.cpp of the calling folder becomes one test program <prefix>_<name>_test,
# its cases discovered by ctest. <name>_gui_test.cpp programs run whole under xvfb-run and
# carry the label "gui"; <name>_long_test.cpp cases carry the label "long", which the default
# run of scripts/test leaves out. The label of every test is the folder path below tests/.
function(add_folder_tests)
  if(NOT BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  # Leaks inside system libraries (Mesa, X11, D-Bus) are not ours; ctest run by hand knows that too.
  list(APPEND ARG_ENV "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  # Mesa's software rasteriser otherwise leaves a dozen idle worker threads at exit, and the leak
  # checker's stop-the-world tracer has crashed on one of them now and then. One thread draws the
  # same pixels.
  list(APPEND ARG_ENV "LP_NUM_THREADS=0")
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(source ${tests})
    get_filename_component(name ${source} NAME_WE)
    set(exe ${prefix}_${name})
    add_executable(${exe} ${source})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${exe} PRIVATE
      TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
      PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(name MATCHES "_gui_test$")
      target_link_libraries(${exe} PRIVATE test_ocr)
      add_test(NAME ${exe}
        COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${exe}>)
      # A window test runs a program and its display server at once: two processors each, so
      # that a full machine does not starve the frames the test waits for.
      # The leak checker's stop-the-world tracer still crashes at the exit of a program that ran
      # Mesa now and then, after every case passed, and again on the rerun: window programs run
      # without it. Every library they use is leak-checked by the other test programs.
      set(gui_env ${ARG_ENV} "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")
      set_tests_properties(${exe} PROPERTIES LABELS "gui;${rel}" ENVIRONMENT "${gui_env}" PROCESSORS 2)
    elseif(name MATCHES "_long_test$")
      # Runs of a game's decades: only when asked for (label "long"), each case alone, never
      # a second time whole. A century of the generated world in the sanitizer build takes
      # well over an hour.
      gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES LABELS "long;${rel}" ENVIRONMENT "${ARG_ENV}" TIMEOUT 10800)
    else()
      # Listing a sanitized program's cases can take seconds on a loaded two-core machine.
      gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES LABELS "${rel}" ENVIRONMENT "${ARG_ENV}")
      # The same program once more, all its cases in one process: the game runs several games in
      # one process, so state a case leaves behind must not reach the next.
      add_test(NAME ${exe}.whole COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${exe}.whole PROPERTIES LABELS "whole;${rel}" ENVIRONMENT "${ARG_ENV}")
    endif()
  endforeach()
endfunction()

# add_folder_fuzzers(LIBS <targets>...)
# Every <name>_fuzz.cpp of the calling folder becomes a libFuzzer program fuzz_<name>,
# built only when FUZZ is on (clang). scripts/test runs each for a bounded time.
function(add_folder_fuzzers)
  if(NOT FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(source ${fuzzers})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${name})
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(fuzz_${name} PRIVATE PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    set_property(GLOBAL APPEND PROPERTY FUZZ_TARGETS fuzz_${name})
  endforeach()
endfunction()

# add_folder_programs(LIBS <targets>...)
# Every .cpp of the calling folder is one program named after the file (tools, benchmarks).
function(add_folder_programs)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB programs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source ${programs})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  endforeach()
endfunction()

# write_link_closure(<target> <file>)
# Writes every target and library that linking <target> brings in, one a line, so a check can
# tell what the target really depends on (scripts/check-layers reads it for the simulation).
function(write_link_closure target file)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item STREQUAL "" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(type ${item} TYPE)
      set(links)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${item} LINK_LIBRARIES)
        if(direct)
          list(APPEND links ${direct})
        endif()
      endif()
      get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND links ${interface})
      endif()
      get_target_property(imported ${item} IMPORTED)
      # An imported library names its file here where its folder lets this one see it.
      if(imported)
        get_target_property(location ${item} IMPORTED_LOCATION)
        if(location)
          list(APPEND links ${location})
        endif()
      endif()
      list(APPEND pending ${links})
    endif()
  endwhile()
  list(JOIN seen "\n" lines)
  file(WRITE ${file} "${lines}\n")
endfunction()
