# Install rules and packages: the program in bin/, the manual page in
# share/man/man1/; `cpack -G DEB` or `cpack -G TGZ` in the build directory.
# For Windows, `cpack -G ZIP`.
include(GNUInstallDirs)

# The manual page carries the version of the one definition in project().
configure_file(${PROJECT_SOURCE_DIR}/docs/bogenlauf.1.in ${PROJECT_BINARY_DIR}/bogenlauf.1 @ONLY)

if(WIN32)
  # `cpack -G ZIP`: one folder with the program beside what a Windows user
  # reads first.
  install(TARGETS bogenlauf RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  endif()
else()
  install(TARGETS bogenlauf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/bogenlauf.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

set(CPACK_PACKAGE_NAME bogenlauf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Druckwerkstatt")
set(CPACK_PACKAGE_CONTACT "Druckwerkstatt")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print order of the pages of a folded booklet")
set(CPACK_PACKAGE_DESCRIPTION
  "Tells in which order to send the pages of a document to a printer so that the sheets, printed two pages per side, folded once and nested, come out as a booklet: for single-sided printers in two passes and for duplex printers, as text, page lists or HTML.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
