# Runs one shard of a Qt Test executable: of its test rows (each function, or each data row of a
# data-driven function, as `-datatags` lists them), every SHARDS-th one from SHARD (0-based).
# A long test executable split this way runs on several cores at once, and each part stays far
# from the time limit on a busy machine.
#
#   cmake -DEXE=<executable> -DSHARD=<i> -DSHARDS=<n> -P RunTestShard.cmake
execute_process(COMMAND "${EXE}" -datatags OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${EXE} -datatags failed: ${listed}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(selected)
set(row 0)
foreach(line IN LISTS lines)
  # "<class> <function>" or "<class> <function> <data tag>"
  if(NOT line MATCHES "^[A-Za-z_0-9]+ ([A-Za-z_0-9]+)( (.+))?$")
    continue()
  endif()
  set(function "${CMAKE_MATCH_1}")
  set(tag "${CMAKE_MATCH_3}")
  math(EXPR pick "${row} % ${SHARDS}")
  math(EXPR row "${row} + 1")
  if(NOT pick EQUAL SHARD)
    continue()
  endif()
  if(tag STREQUAL "")
    list(APPEND selected "${function}")
  else()
    list(APPEND selected "${function}:${tag}")
  endif()
endforeach()
if(NOT selected)
  message(FATAL_ERROR "${EXE}: shard ${SHARD} of ${SHARDS} has no test rows")
endif()
execute_process(COMMAND "${EXE}" ${selected} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} (shard ${SHARD} of ${SHARDS}) failed: ${result}")
endif()
