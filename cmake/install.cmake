# Installing the Linux program (cmake --install) and its Debian package (cpack -G DEB): the
# program, its desktop entry, the icon at every size of the icon theme, the AppStream data, a
# manual page and the Debian documentation files.
if(WIN32 OR CMAKE_CROSSCOMPILING OR NOT TARGET kelo)
  return()
endif()
include(GNUInstallDirs)

# The release: its version and date are the project's (the top CMakeLists.txt).
set(KELO_VERSION ${PROJECT_VERSION})
set(KELO_PACKAGE kelo)
set(KELO_PROGRAM kelo)
string(TOUPPER "${KELO_PROGRAM}" KELO_PROGRAM_UPPER)

# The home page as a folder, for the addresses of the screenshots published beside it.
set(KELO_HOME_PAGE_DIR "${KELO_HOME_PAGE}")
if(NOT KELO_HOME_PAGE_DIR MATCHES "/$")
  string(APPEND KELO_HOME_PAGE_DIR "/")
endif()
# A Debian maintainer needs an address; the author's, at the home page's domain, by default.
kelo_home_page_domain("${KELO_HOME_PAGE}" kelo_home_domain)
set(KELO_MAINTAINER "${KELO_AUTHOR} <author@${kelo_home_domain}>"
  CACHE STRING "the Debian package's maintainer: name <address>")

set(kelo_linux ${CMAKE_SOURCE_DIR}/resources/linux)
set(kelo_staged ${CMAKE_BINARY_DIR}/linux)
configure_file(${kelo_linux}/kelo.desktop.in ${kelo_staged}/${KELO_APP_ID}.desktop @ONLY)
configure_file(${kelo_linux}/kelo.metainfo.xml.in ${kelo_staged}/${KELO_APP_ID}.metainfo.xml @ONLY)
# The licence's terms as a Debian copyright file carries them: each line indented by one space,
# an empty line written " .". The notice line above them is the file's Copyright field.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE kelo_license)
string(FIND "${kelo_license}" "Permission " kelo_terms_start)
string(SUBSTRING "${kelo_license}" ${kelo_terms_start} -1 kelo_license)
string(STRIP "${kelo_license}" kelo_license)
string(REPLACE "\n\n" "\n.\n" kelo_license "${kelo_license}")
string(REPLACE "\n" "\n " KELO_LICENSE_PARAGRAPHS " ${kelo_license}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
configure_file(${kelo_linux}/copyright.in ${kelo_staged}/copyright @ONLY)
configure_file(${kelo_linux}/changelog.in ${kelo_staged}/changelog @ONLY)
configure_file(${kelo_linux}/kelo.1.in ${kelo_staged}/${KELO_PROGRAM}.1 @ONLY)
configure_file(${kelo_linux}/kelo-cli.1.in ${kelo_staged}/kelo-cli.1 @ONLY)
# Debian wants the changelog and manual pages compressed to the maximum and without a time
# stamp, so that the package's bytes do not depend on when it was built.
find_program(KELO_GZIP gzip REQUIRED)
foreach(file changelog ${KELO_PROGRAM}.1 kelo-cli.1)
  execute_process(COMMAND ${KELO_GZIP} -9nc ${kelo_staged}/${file}
    OUTPUT_FILE ${kelo_staged}/${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS kelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kelo_staged}/${KELO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kelo_staged}/${KELO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${kelo_linux}/icons/kelo-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KELO_APP_ID}.png)
endforeach()
install(FILES ${kelo_linux}/icons/kelo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KELO_APP_ID}.svg)
install(FILES ${kelo_staged}/${KELO_PROGRAM}.1.gz ${kelo_staged}/kelo-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kelo_staged}/copyright ${kelo_staged}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${KELO_PACKAGE})

# The Debian package: what the install above puts under /usr, its dependencies found by
# dpkg-shlibdeps from the libraries the binaries link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KELO_PACKAGE})
set(CPACK_PACKAGE_VERSION ${KELO_VERSION})
set(CPACK_PACKAGE_VENDOR "${KELO_AUTHOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the direct download addresses of a shared file")
set(CPACK_PACKAGE_DESCRIPTION "Kelo网盘下载助手: paste the address of a file shared on the Kelo
cloud-disk service, press the analyse button and see the file's name and up to
three direct download addresses (Unicom, Telecom, backup line), each with a
button that copies it to the clipboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELO_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Chinese texts need a CJK face; the program falls back on any that is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-zenhei")
include(CPack)
