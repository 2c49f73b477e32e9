# Every test executable (and, through them, what they link): `cmake --build <dir> -t quorvane_tests`
# builds what ctest runs and nothing else.
add_custom_target(quorvane_tests)

# quorvane_guard_test_main(<target>): the target's QTEST_MAIN runs its tests through the asset
# guard of tests/support, so asking for an asset no resource holds fails the test.
function(quorvane_guard_test_main target)
  target_compile_options(${target} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/main/TestMain.h")
endfunction()

# quorvane_add_test(<name> LABEL <area> SOURCES <files...> [LIBS <targets...>] [SHARDS <n>])
# One Qt Test executable per area, run headless with its own throw-away home folders. SHARDS
# splits a long executable's test rows into n tests named <name>_1 .. <name>_n, run apart.
function(quorvane_add_test name)
  cmake_parse_arguments(T "" "LABEL;SHARDS" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "quorvane_add_test(${name}): LABEL is required")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE TestSupport ${T_LIBS})
  quorvane_guard_test_main(${name})
  add_dependencies(quorvane_tests ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  # The sanitizers make every test several times slower.
  set(timeout 300)
  if(QUORVANE_SANITIZE)
    set(timeout 1200)
  endif()
  if(NOT T_SHARDS)
    quorvane_register_test(${name} ${T_LABEL} ${timeout} $<TARGET_FILE:${name}>)
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    quorvane_register_test(${name}_${number} ${T_LABEL} ${timeout} ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}>
                           -DSHARD=${shard} -DSHARDS=${T_SHARDS} -P ${PROJECT_SOURCE_DIR}/cmake/RunTestShard.cmake)
  endforeach()
endfunction()

# One ctest entry running <command...> with its own throw-away home folders.
function(quorvane_register_test name label timeout)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  # Qt wants the runtime folder to exist and be private; it does not make it itself.
  file(MAKE_DIRECTORY ${home}/runtime)
  file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES
    LABELS "${label}"
    TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/runtime;QUORVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots")
endfunction()
