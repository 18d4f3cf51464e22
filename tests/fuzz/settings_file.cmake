# The settings file parser: any bytes parse without harm, and what it
# formats parses back to the same values.
scuffler_fuzzer(settings_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_file_fuzz.cpp ${CMAKE_SOURCE_DIR}/src/platform/settings_file.cpp)
target_include_directories(fuzz_settings_file PRIVATE ${CMAKE_SOURCE_DIR}/src)
