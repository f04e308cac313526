# The packages: `cpack -G DEB` makes one Debian package per component,
# bogenlauf and bogenlauf-pdf, installed under /usr, and `cpack -G TGZ` one
# archive with both, its folders bin/ and share/ ready to be copied into a
# prefix.
# They are native Debian packages, made where the programs are made: their
# version is the one of project(), without a Debian revision, and their
# changelog is changelog.gz.
set(BOGENLAUF_MAINTAINER "Druckwerkstatt <bogenlauf@example.org>")

# The copyright file in Debian's machine-readable format, its holder and
# licence text taken from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
set(copyright ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*\n(Permission)" "\\1" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence_text "${licence}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

# The changelog's entry is dated when the build is configured, or at
# SOURCE_DATE_EPOCH where that is set, for reproducible packages.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)

set(CPACK_PACKAGE_NAME bogenlauf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Druckwerkstatt")
set(CPACK_PACKAGE_CONTACT "${BOGENLAUF_MAINTAINER}")
# Each package's summary is the first line of its own description; CPack
# would put a common one in front of both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE bogenlauf)
# The library dependencies are read from the programs by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_BOGENLAUF_PACKAGE_NAME bogenlauf)
set(CPACK_DEBIAN_BOGENLAUF_PACKAGE_SECTION text)
set(CPACK_COMPONENT_BOGENLAUF_DESCRIPTION "print order of the pages of a folded booklet
Tells in which order to send the pages of a document to a printer so that
the sheets, printed two pages per side, folded once in the middle and laid
inside one another, come out as a booklet that needs no re-sorting: an A5
booklet on A4 sheets, or an A4 booklet on A3 sheets.

For every booklet size in a range of page counts it writes the sheet tables
for single-sided printers in two passes and for duplex printers, as text,
as comma-separated page lists for a print dialog, or as HTML. Its output is
in German.")

set(CPACK_DEBIAN_BOGENLAUF-PDF_PACKAGE_NAME bogenlauf-pdf)
set(CPACK_DEBIAN_BOGENLAUF-PDF_PACKAGE_SECTION text)
set(CPACK_COMPONENT_BOGENLAUF-PDF_DESCRIPTION "impose a PDF document into a folded booklet, ready to print
Writes the booklet of a PDF document as print-ready PDF files: every page of
an output file is one side of a sheet, landscape, with two pages of the
document side by side, in the printing order of bogenlauf. Printed as they
are, one page per sheet, and folded in the middle, the sheets form the
booklet.

It writes two files for a single-sided printer, one for each pass, or one
file for duplex printing, on sheets of A4, A3, A5, Letter, Legal or Tabloid.
The pages' content is copied as it is, so text, fonts and images stay
exact. The printing steps are told in German.")

include(CPack)
