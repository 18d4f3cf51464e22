# The MS3D loader on arbitrary bytes. The loader's sources are compiled into
# the target so that libFuzzer sees their coverage.
scuffler_fuzzer(ms3d_loader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ms3d_loader_fuzzer.cpp
          ${CMAKE_SOURCE_DIR}/src/assets/ms3d_reader.cpp
          ${CMAKE_SOURCE_DIR}/src/assets/ms3d_model.cpp
          ${CMAKE_SOURCE_DIR}/src/assets/ms3d_animation.cpp
          ${CMAKE_SOURCE_DIR}/src/assets/keyframes.cpp
          ${CMAKE_SOURCE_DIR}/src/assets/resource_bytes.cpp
  LIBS scuffler_core)
target_include_directories(fuzz_ms3d_loader PRIVATE ${CMAKE_SOURCE_DIR}/src)
