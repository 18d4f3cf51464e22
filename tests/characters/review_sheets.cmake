# Writes the review sheets with the viewer's batch mode and checks that both
# pictures are there. The viewer draws every tile twice, with and without its
# fighter, and fails naming the tile where she is missing, so a sheet with an
# empty tile fails here.
#   cmake -DVIEWER=<scuffler-viewer> -DOUT=<folder> -P review_sheets.cmake
file(REMOVE ${OUT}/contact_sheet.png ${OUT}/clip_strip.png)
execute_process(COMMAND ${VIEWER} batch ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scuffler-viewer batch failed (${result})")
endif()
foreach(sheet contact_sheet.png clip_strip.png)
  if(NOT EXISTS ${OUT}/${sheet})
    message(FATAL_ERROR "${OUT}/${sheet} was not written")
  endif()
  file(SIZE ${OUT}/${sheet} size)
  if(size LESS 1000)
    message(FATAL_ERROR "${OUT}/${sheet} is only ${size} bytes")
  endif()
endforeach()
message(STATUS "review sheets in ${OUT}")
