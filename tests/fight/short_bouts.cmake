# Runs a few headless bouts and fails unless every one ended with nobody
# outside the arena and no pose that is not a number, and the fight camera
# never lost the fight (a fighter out of its frustum, or one wholly behind
# the other) for more than two seconds in a row.
execute_process(COMMAND ${BOUTS} --bouts 4 --seed 3 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scuffler-bouts failed (${rc})")
endif()
string(REGEX MATCH "{[^\n]*}" summary "${out}")
foreach(key outside_arena nan_poses unfinished)
  string(JSON value GET "${summary}" ${key})
  if(NOT value EQUAL 0)
    message(FATAL_ERROR "${key} is ${value}")
  endif()
endforeach()
string(JSON bouts GET "${summary}" bouts)
if(NOT bouts EQUAL 4)
  message(FATAL_ERROR "only ${bouts} bouts ended")
endif()
string(JSON unframed GET "${summary}" longest_unframed_s)
if(unframed GREATER 2.0)
  message(FATAL_ERROR "the camera lost the fight for ${unframed} s in a row")
endif()
