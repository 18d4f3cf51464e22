# The high-score file reader: any bytes give a sound table that survives
# its own round trip.
scuffler_fuzzer(high_scores
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/high_scores_fuzz.cpp ${CMAKE_SOURCE_DIR}/src/frontend/high_score_records.cpp)
target_include_directories(fuzz_high_scores PRIVATE ${CMAKE_SOURCE_DIR}/src)
