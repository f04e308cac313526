# Install rules and packages: the programs in bin/, their manual pages in
# share/man/man1/; `cpack -G DEB` or `cpack -G TGZ` in the build directory.
include(GNUInstallDirs)

# The manual page carries the version of the one definition in project().
configure_file(${PROJECT_SOURCE_DIR}/docs/bogenlauf.1.in ${PROJECT_BINARY_DIR}/bogenlauf.1 @ONLY)

install(TARGETS bogenlauf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/bogenlauf.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET bogenlauf-pdf)
  configure_file(${PROJECT_SOURCE_DIR}/docs/bogenlauf-pdf.1.in ${PROJECT_BINARY_DIR}/bogenlauf-pdf.1 @ONLY)
  install(TARGETS bogenlauf-pdf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/bogenlauf-pdf.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME bogenlauf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Druckwerkstatt")
set(CPACK_PACKAGE_CONTACT "Druckwerkstatt")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print order of the pages of a folded booklet")
set(CPACK_PACKAGE_DESCRIPTION
  "Tells in which order to send the pages of a document to a printer so that the sheets, printed two pages per side, folded once and nested, come out as a booklet: for single-sided printers in two passes and for duplex printers, as text, page lists or HTML. bogenlauf-pdf writes the booklet itself from a PDF document, ready to print in that order.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
