# orvane_library(NAME [PART file] [DEPS lib...])
# One static library for the folder that calls it, from every .cpp in it. A folder
# that has no sources yet gives an interface library, so dependents link already.
# PART names the file of the folder's part of the game object: it is compiled on
# its own, outside the batches of the batched build, so that a program that only
# installs the part (every test, through its fresh game) links that file alone and
# not the batch of the folder's code around it.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "PART" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_PART)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/app)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/app)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
  endif()
endfunction()

# orvane_test(NAME [TIMEOUT seconds] [LIBS lib...] [LABELS label...])
# One GoogleTest program for the test folder that calls it, from every .cpp in it;
# nothing while the folder has no tests. TIMEOUT is each test's (120 s unless
# the folder's tests are long by design); LABELS mark its tests for `ctest -L/-LE`.
function(orvane_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Every test runs with a fresh game of its own (tests/support/pertest).
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/pertest/freshgametest.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvane_foundation_config orvane_model_world_base
    orvane_model_players_tech orvane_model_mail orvane_ui_map orvane_ui_main orvane_session GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVANE_PROGRAM_DIR="${ORVANE_PROGRAM_DIR}")
  # The batched build includes a folder's test files into one unit, where GCC
  # takes every fixture kept in a file's anonymous namespace for one of a
  # header's and warns about each test of it; a file built alone gives no
  # such warning, so it says nothing about the tests.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_UNITY_BUILD)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # Every test has a time-out of its own: one that can only fail by hanging
  # (a lock that is not recursive, a loop that does not end) fails instead.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "${ARG_LABELS}")
endfunction()
