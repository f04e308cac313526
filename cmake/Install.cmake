# Install rules: each program with its manual pages in English and German,
# its bash completion and the documents Debian asks for, as a component of
# the program's name; cmake/Package.cmake makes the packages of them. On
# Windows, `cpack -G ZIP` makes one folder of the program beside what a
# Windows user reads first.
if(WIN32)
  install(TARGETS bogenlauf RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  if(TARGET bogenlauf-pdf)
    # Linked statically with the libraries of cmake/foreign_libraries.sh,
    # whose licences go along with it.
    set(bogenlauf_licences "${BOGENLAUF_FOREIGN_PREFIX}/share/licences")
    if(NOT IS_DIRECTORY "${bogenlauf_licences}")
      message(FATAL_ERROR "bogenlauf-pdf.exe needs the licences of the libraries it links in ${bogenlauf_licences}, "
        "where cmake/foreign_libraries.sh puts them")
    endif()
    install(TARGETS bogenlauf-pdf RUNTIME DESTINATION .)
    install(DIRECTORY "${bogenlauf_licences}/" DESTINATION licences)
  endif()
  set(CPACK_PACKAGE_NAME bogenlauf)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "Druckwerkstatt")
  include(CPack)
  return()
endif()

include(GNUInstallDirs)

# Debian wants manual pages and changelogs compressed with gzip -9n: the
# best compression, without a file name or time stamp, so that the same text
# always gives the same bytes.
find_program(BOGENLAUF_GZIP gzip REQUIRED)
set(bogenlauf_compressed_files)

# Installs SOURCE compressed as NAME.gz into DESTINATION.
function(bogenlauf_install_compressed source destination name component)
  set(compressed ${PROJECT_BINARY_DIR}/compressed/${destination}/${name})
  add_custom_command(OUTPUT ${compressed}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${compressed}
    COMMAND ${BOGENLAUF_GZIP} -9nf ${compressed}
    DEPENDS ${source} VERBATIM)
  install(FILES ${compressed}.gz DESTINATION ${destination} COMPONENT ${component})
  set(bogenlauf_compressed_files ${bogenlauf_compressed_files} ${compressed}.gz PARENT_SCOPE)
endfunction()

function(bogenlauf_install_program program)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${program})
  # Stripping (cpack, or cmake --install --strip) also drops the compiler's
  # notes, which a program has no use for at run time.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${program})

  # The manual pages carry the version of the one definition in project().
  configure_file(${PROJECT_SOURCE_DIR}/docs/${program}.1.in ${PROJECT_BINARY_DIR}/${program}.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${program}.de.1.in ${PROJECT_BINARY_DIR}/${program}.de.1 @ONLY)
  bogenlauf_install_compressed(${PROJECT_BINARY_DIR}/${program}.1 ${CMAKE_INSTALL_MANDIR}/man1 ${program}.1 ${program})
  bogenlauf_install_compressed(${PROJECT_BINARY_DIR}/${program}.de.1 ${CMAKE_INSTALL_MANDIR}/de/man1 ${program}.1 ${program})

  install(FILES ${PROJECT_SOURCE_DIR}/completion/${program}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT ${program})

  # The copyright file and the changelog come from cmake/Package.cmake.
  set(documents ${CMAKE_INSTALL_DATAROOTDIR}/doc/${program})
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${documents} COMPONENT ${program})
  bogenlauf_install_compressed(${PROJECT_BINARY_DIR}/changelog ${documents} changelog ${program})
  set(bogenlauf_compressed_files ${bogenlauf_compressed_files} PARENT_SCOPE)
endfunction()

bogenlauf_install_program(bogenlauf)
# How to build, use and print, for whoever unpacks the archive.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT bogenlauf)
if(TARGET bogenlauf-pdf)
  bogenlauf_install_program(bogenlauf-pdf)
endif()
add_custom_target(compressed_documents ALL DEPENDS ${bogenlauf_compressed_files})

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
