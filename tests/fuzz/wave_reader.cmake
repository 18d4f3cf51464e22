# The audio back end's WAVE reader over arbitrary bytes.
scuffler_fuzzer(wave_reader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wave_reader_fuzz.cpp ${CMAKE_SOURCE_DIR}/audio_backend/wave_reader.cpp)
target_include_directories(fuzz_wave_reader PRIVATE ${CMAKE_SOURCE_DIR}/audio_backend)
