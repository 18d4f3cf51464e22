# The resource-script reader of the resource compiler. Its source is built
# into the fuzzer so that libFuzzer sees its branches.
scuffler_fuzzer(resource_script
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/resource_script_fuzz.cpp ${CMAKE_SOURCE_DIR}/tools/rescomp/resource_script.cpp)
target_include_directories(fuzz_resource_script PRIVATE ${CMAKE_SOURCE_DIR}/tools/rescomp)
