# Opening and starting to decode an MP3 stream over arbitrary bytes.
scuffler_fuzzer(mp3_stream
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mp3_stream_fuzz.cpp ${CMAKE_SOURCE_DIR}/audio_backend/mp3_decoder.cpp
          ${CMAKE_SOURCE_DIR}/audio_backend/mp3_frames.cpp
  LIBS PkgConfig::MPG123)
target_include_directories(fuzz_mp3_stream PRIVATE ${CMAKE_SOURCE_DIR}/audio_backend)
