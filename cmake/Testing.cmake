# scuffler_test(<name> SOURCES <files...> LIBS <libs...> [XVFB] [RESOURCES])
# One GoogleTest executable per subsystem. GL tests run on SDL's offscreen
# driver; XVFB wraps the run in a private X server for X11 features.

# In the sanitizer build every report fails its test; leaks are not checked
# (see SANITIZER_ENV in the Makefile, which sets the same for every test).
if(SCUFFLER_SANITIZE)
  set(SCUFFLER_SANITIZER_ENV "ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()
function(scuffler_test name)
  cmake_parse_arguments(T "XVFB;RESOURCES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_RESOURCES)
    target_link_libraries(${name} PRIVATE scuffler_program_resources)
  endif()
  target_compile_definitions(${name} PRIVATE
    SCUFFLER_DATA_DIR="${SCUFFLER_DATA_DIR}"
    SCUFFLER_BUILD_DIR="${CMAKE_BINARY_DIR}"
    SCUFFLER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(env "SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=2;SDL_AUDIODRIVER=dummy")
  list(APPEND env ${SCUFFLER_SANITIZER_ENV})
  if(T_XVFB)
    # -noreset: between two cases every client may have left, and a server
    # that resets then refuses the next case's connection for a moment.
    add_test(NAME ${name} COMMAND ${SCUFFLER_IN_OWN_FOLDER} xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" $<TARGET_FILE:${name}>)
    list(REMOVE_ITEM env "SDL_VIDEODRIVER=offscreen")
  else()
    add_test(NAME ${name} COMMAND ${SCUFFLER_IN_OWN_FOLDER} $<TARGET_FILE:${name}>)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
