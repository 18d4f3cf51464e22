# The BMP reader over arbitrary bytes, and a read of every pixel it accepts.
# The reader is compiled into the target so that libFuzzer sees its coverage.
scuffler_fuzzer(bitmap_reader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bitmap_reader_fuzz.cpp ${CMAKE_SOURCE_DIR}/src/assets/bitmap_reader.cpp)
target_include_directories(fuzz_bitmap_reader PRIVATE ${CMAKE_SOURCE_DIR}/src)
