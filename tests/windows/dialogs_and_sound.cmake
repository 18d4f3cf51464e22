# The Windows tests of the dialogs and of sound, included by CMakeLists.txt.

# The two dialogs from their resource templates, on a private X server.
add_executable(test_windows_dialogs dialogs_test.cpp)
set_target_properties(test_windows_dialogs PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(test_windows_dialogs PRIVATE scuffler_shell scuffler_launcher_core scuffler_program_resources
  scuffler_settings_dialog_template scuffler_launcher_dialog_template scuffler_manifest gtest gtest_main)
add_test(NAME test_windows_dialogs
  COMMAND ${SCUFFLER_IN_OWN_FOLDER} xvfb-run -a -s "-screen 0 1024x768x24 -noreset"
          ${SCUFFLER_IN_OWN_PREFIX} wine $<TARGET_FILE:test_windows_dialogs>)
set_tests_properties(test_windows_dialogs PROPERTIES RESOURCE_LOCK wine_registry
  ENVIRONMENT "${SCUFFLER_WINE_ENV}" TIMEOUT 300)

# Sound through the real scuffler-audio.dll: Wine plays into ALSA's file
# plugin (an .asoundrc in the test's own folder, its home), so the tests
# read back what was heard (audio_home.sh). The cases that measure time in
# the recording are left to the Linux build: the file plugin's null device
# takes samples faster than real time. With no device at all, the failure
# path runs.
set(_fixtures ${CMAKE_BINARY_DIR}/tests/audio-fixtures)
file(MAKE_DIRECTORY ${_fixtures})
set(_audio_home ${CMAKE_CURRENT_SOURCE_DIR}/audio_home.sh)
set(_content ${SCUFFLER_CONTENT_DIR}/program)
add_custom_command(
  OUTPUT ${_fixtures}/fall.mp3 ${_fixtures}/beheading.mp3 ${_fixtures}/broken.mp3
  COMMAND lame --quiet -b 64 ${_content}/wave_207.wav ${_fixtures}/fall.mp3
  COMMAND lame --quiet -b 64 ${_content}/wave_220.wav ${_fixtures}/beheading.mp3
  COMMAND sh -c "for i in $(seq 400); do echo 'This is a text file called .mp3, not music.'; done > broken.mp3"
  WORKING_DIRECTORY ${_fixtures}
  DEPENDS ${SCUFFLER_CONTENT_STAMP}
  COMMENT "Encoding the Windows audio test fixtures"
  VERBATIM)
add_custom_target(windows_audio_fixtures DEPENDS ${_fixtures}/fall.mp3 ${_fixtures}/beheading.mp3 ${_fixtures}/broken.mp3)
add_library(incomplete_audio_backend MODULE ${CMAKE_SOURCE_DIR}/tests/audio/incomplete_audio_backend.cpp)
target_include_directories(incomplete_audio_backend PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(incomplete_audio_backend PROPERTIES PREFIX "" SUFFIX .dll LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
file(WRITE ${CMAKE_BINARY_DIR}/tests/not_a_library.dll "this is not a shared library\n")

set(_heard "SoundOutput.EffectsSoundFromWhereTheyArePlaced:SoundOutput.FartherEffectsAreQuieter:SoundOutput.EffectIdsOutsideTheTablePlayNothing:SoundOutput.MusicMovesToTheNextFileAtTheEnd:SoundOutput.MusicThatCannotPlaySwitchesAudioOffWithItsMessage:SoundStart.*")
windows_test(test_windows_audio
  SOURCES ${CMAKE_SOURCE_DIR}/tests/audio/sound_output_test.cpp ${CMAKE_SOURCE_DIR}/tests/audio/audio_test_support.cpp
  LIBS scuffler_audio scuffler_program_resources
  ARGS --gtest_filter=${_heard}
  BEFORE ${_audio_home} heard)
target_include_directories(test_windows_audio PRIVATE ${CMAKE_SOURCE_DIR}/tests/audio)
add_dependencies(test_windows_audio scuffler_audio_backend windows_audio_fixtures incomplete_audio_backend)
add_test(NAME test_windows_audio_no_device
  COMMAND ${SCUFFLER_IN_OWN_FOLDER} ${SCUFFLER_IN_OWN_PREFIX} ${_audio_home} no-device
          wine $<TARGET_FILE:test_windows_audio> --gtest_filter=FailingDevice.*)
set_tests_properties(test_windows_audio_no_device PROPERTIES RESOURCE_LOCK wine_registry
  ENVIRONMENT "${SCUFFLER_WINE_ENV};SCUFFLER_TEST_DEVICE_FAILS=1" TIMEOUT 300)

# The installer in a Wine prefix of its own: a silent install and uninstall,
# the installed programs, and the dialogs' screenshots beside the Linux ones.
add_test(NAME windows_installer
  COMMAND ${SCUFFLER_IN_OWN_FOLDER} xvfb-run -a -s "-screen 0 1200x1100x24 -noreset"
          bash ${CMAKE_CURRENT_SOURCE_DIR}/installer_test.sh ${CMAKE_BINARY_DIR} ${SCUFFLER_HOST_BUILD}
               @FOLDER@/screens)
set_tests_properties(windows_installer PROPERTIES ENVIRONMENT "LP_NUM_THREADS=2" TIMEOUT 300)
