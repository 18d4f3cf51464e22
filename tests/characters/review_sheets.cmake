# Writes the review sheets with the viewer's batch mode and checks that every
# picture is there. The viewer draws every tile twice, with and without its
# fighter, and fails naming the tile where she is missing, so a sheet with an
# empty tile fails here.
#   cmake -DVIEWER=<scuffler-viewer> -DOUT=<folder> -P review_sheets.cmake
set(_sheets contact_sheet.png turns.png faces.png clip_strip.png)
list(TRANSFORM _sheets PREPEND ${OUT}/ OUTPUT_VARIABLE _paths)
file(REMOVE ${_paths})
execute_process(COMMAND ${VIEWER} batch ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scuffler-viewer batch failed (${result})")
endif()
foreach(sheet ${_sheets})
  if(NOT EXISTS ${OUT}/${sheet})
    message(FATAL_ERROR "${OUT}/${sheet} was not written")
  endif()
  file(SIZE ${OUT}/${sheet} size)
  if(size LESS 1000)
    message(FATAL_ERROR "${OUT}/${sheet} is only ${size} bytes")
  endif()
endforeach()
message(STATUS "review sheets in ${OUT}")
