# The Windows build: Scuffler.scr and the packs as 32-bit PE files.
#
# The resource compiler and the content generator are build-machine tools;
# they and the content they made come from the native build named by
# SCUFFLER_HOST_BUILD, so the content is made once and goes into the
# Windows files unchanged.
if(NOT SCUFFLER_HOST_BUILD OR NOT EXISTS ${SCUFFLER_HOST_BUILD}/bin/rescomp)
  message(FATAL_ERROR "SCUFFLER_HOST_BUILD must name a native build holding bin/rescomp and content/")
endif()
set(SCUFFLER_CONTENT_DIR ${SCUFFLER_HOST_BUILD}/content)
set(SCUFFLER_CONTENT_STAMP ${SCUFFLER_CONTENT_DIR}/content.stamp)
add_executable(rescomp IMPORTED)
set_property(TARGET rescomp PROPERTY IMPORTED_LOCATION ${SCUFFLER_HOST_BUILD}/bin/rescomp)

# Nothing but what every Windows ships: the compiler's runtime and the
# thread library are linked in.
add_link_options(-static -static-libgcc -static-libstdc++)
# The program runs on the x87 unit of any 32-bit processor with SSE2 at
# hand for the arithmetic, as the Linux build's 64-bit code does; the same
# rounding keeps the two builds' fights alike.
add_compile_options(-msse2 -mfpmath=sse)
# The C library names its constants (M_PI) only when asked to.
add_compile_definitions(_USE_MATH_DEFINES)
# GL/gl.h brings in windows.h everywhere; its lean form keeps macros such
# as PlaySound and min/max off the program's own names.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)

# The names the shared CMake files link GL and GLU by.
add_library(OpenGL::GL INTERFACE IMPORTED)
set_property(TARGET OpenGL::GL PROPERTY INTERFACE_LINK_LIBRARIES opengl32)
add_library(OpenGL::GLU INTERFACE IMPORTED)
set_property(TARGET OpenGL::GLU PROPERTY INTERFACE_LINK_LIBRARIES glu32 opengl32)

function(scuffler_no_exceptions target)
  target_compile_options(${target} PRIVATE -fno-exceptions)
endfunction()

include(cmake/Resources.cmake)
add_subdirectory(src)
add_subdirectory(resources)
add_subdirectory(packs)
add_subdirectory(audio_backend)
add_subdirectory(launcher)
add_subdirectory(tools/installer)
enable_testing()
add_subdirectory(tests/windows)
