# The layer check itself: on a small made-up library holding one crossing of each rule (written
# the ways an include can be written) beside the includes the layers allow, it must name every
# crossing at its file and line and nothing else; on the allowed includes alone it must pass.
#
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P CheckLayersRules.cmake
cmake_minimum_required(VERSION 3.20)

set(tree "${WORK_DIR}/app")
file(REMOVE_RECURSE "${tree}")

# write(<file> <line>...): one include (or other line) per argument.
function(write file)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE "${tree}/${file}" "${text}\n")
endfunction()

# Headers the includes below name (a missing one is read from the root as well).
foreach(header core/base/Base.h core/widgets/Bar.h common/net/Api.h widget/Card.h widget/dialog/Dialog.h
               page/read/ReadRoute.h page/word/WordCard.h app/Startup.h router/Routes.h)
  write(${header} "#pragma once")
endforeach()

# Allowed everywhere: what each layer may include.
write(core/base/Base.cpp
  "#include \"core/base/Base.h\""
  ""
  "#include \"common/net/Api.h\""
  "#include \"core/widgets/Bar.h\""
  "#include <QWidget>"
  "// #include \"widget/Card.h\" (a comment names no dependency)")
write(common/net/Api.cpp
  "#include \"Api.h\""
  "#include \"core/base/Base.h\""
  "#include <vector>")
write(widget/Card.cpp
  "#include \"Card.h\""
  "#include \"dialog/Dialog.h\""
  "#include \"common/net/Api.h\""
  "#include \"core/widgets/Bar.h\"")
write(page/read/ReadPage.cpp
  "#include \"ReadRoute.h\""
  "#include \"page/word/WordCard.h\""
  "#include \"../word/WordCard.h\""
  "#include \"widget/Card.h\""
  "#include \"common/net/Api.h\"")
write(app/Startup.cpp
  "#include \"app/Startup.h\""
  "#include \"page/read/ReadRoute.h\""
  "#include \"router/Routes.h\""
  "#include \"widget/Card.h\"")
write(router/Routes.cpp
  "#include \"page/read/ReadRoute.h\"")
write(main.cpp
  "#include \"app/Startup.h\"")

function(run_check out_result out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DAPP_DIR=${tree} -DSHOW_ROOT=${tree} -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The allowed includes were refused:\n${output}")
endif()

# One crossing of each rule, at known lines.
write(core/base/Crossing.cpp
  "#include \"core/base/Base.h\""
  "#include \"widget/Card.h\""
  "#include \"page/read/ReadRoute.h\""
  "  #  include <app/Startup.h>")
write(common/net/Crossing.h
  "#pragma once"
  ""
  "#include \"../../widget/dialog/Dialog.h\""
  "#include \"page/word/WordCard.h\""
  "#include \"app/Startup.h\""
  "#include \"widget/Card.h\""
  "#include \"widget/Card.h\"")
write(widget/dialog/Crossing.cpp
  "#include \"Dialog.h\""
  "#include \"page/read/ReadRoute.h\""
  "#include \"app/Startup.h\""
  "#include \"widget/Card.h\"")
write(page/word/Crossing.cpp
  "#include \"WordCard.h\""
  "#include \"../../app/Startup.h\""
  "#include \"page/read/ReadRoute.h\""
  "#include \"app/Gone.h\"")

set(expected
  "common/net/Crossing.h:3: common/ includes widget/"
  "common/net/Crossing.h:4: common/ includes page/"
  "common/net/Crossing.h:5: common/ includes app/"
  "common/net/Crossing.h:6: common/ includes widget/"
  "common/net/Crossing.h:7: common/ includes widget/"
  "core/base/Crossing.cpp:2: core/ includes widget/"
  "core/base/Crossing.cpp:3: core/ includes page/"
  "core/base/Crossing.cpp:4: core/ includes app/"
  "page/word/Crossing.cpp:2: page/ includes app/"
  "page/word/Crossing.cpp:4: page/ includes app/"
  "widget/dialog/Crossing.cpp:2: widget/ includes page/"
  "widget/dialog/Crossing.cpp:3: widget/ includes app/")

run_check(result output)
string(REGEX MATCHALL "[^\n]+:[0-9?]+: [a-z]+/ includes [a-z]+/" named "${output}")
list(SORT named)
if(result EQUAL 0 OR NOT named STREQUAL expected)
  string(REPLACE ";" "\n  " expected_text "${expected}")
  message(FATAL_ERROR "The check named other crossings than made (exit ${result}).\nExpected:\n  ${expected_text}\n"
                      "Output:\n${output}")
endif()
message("Each rule's crossing was named at its line")
