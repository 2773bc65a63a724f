# Installing: the program folder as it is built goes to PREFIX/lib/kov-pv/ (the data folders
# beside the executable, as in the build), with launchers in PREFIX/bin, the man page, a
# desktop entry, an icon and the MIME types of the files it opens. An installed program
# keeps its settings and work folders in the user's XDG folders. CPack makes a .deb of it.
include(GNUInstallDirs)

install(DIRECTORY ${KOV_PROGRAM_DIR}/ DESTINATION lib/kov-pv USE_SOURCE_PERMISSIONS
        REGEX "/temp[^/]*$" EXCLUDE
        REGEX "/Options\\.ini$" EXCLUDE)
# The program folder is installed as a folder, not as targets: "--strip" (and the package)
# strip its executables here.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file kov kov-tool kov-window.so)
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/kov-pv/\${file}\")
      if(EXISTS \"\${path}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${path}\")
      endif()
    endforeach()
  endif()")
# The launchers are links: the program finds its folder through the link's target.
foreach(tool kov kov-tool)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../lib/kov-pv/${tool} \"\${bin}/${tool}\" SYMBOLIC)")
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/man/kov.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/desktop/kov-pv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/kov-pv.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/desktop/kov-pv-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kov-pv.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kov-pv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KOV PV developers <kov-pv@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Adapts Java ME (MIDP) games from one phone to another")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS pngcrush)
include(CPack)
