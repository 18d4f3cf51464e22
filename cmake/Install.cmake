# `make install`: the two programs, the data folder, the help page, desktop
# entries with their icons, the AppStream description, man pages and the
# xscreensaver description, under CMAKE_INSTALL_PREFIX (default /usr/local;
# DESTDIR is honoured). The
# programs find everything else from their own location, so the tree can
# be moved as a whole.
install(TARGETS scuffler scuffler-launcher RUNTIME DESTINATION ${SCUFFLER_INSTALL_BIN_DIR})
install(TARGETS scuffler_audio_backend LIBRARY DESTINATION ${SCUFFLER_INSTALL_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/readme.htm DESTINATION share/doc/scuffler)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/scuffler.desktop
              ${CMAKE_SOURCE_DIR}/resources/desktop/scuffler-launcher.desktop
        DESTINATION share/applications)
install(DIRECTORY ${SCUFFLER_CONTENT_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/resources/man/scuffler.6 ${CMAKE_SOURCE_DIR}/resources/man/scuffler-launcher.6
        DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/scuffler.xml DESTINATION share/xscreensaver/config)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/example.quernwick.scuffler.metainfo.xml DESTINATION share/metainfo)
