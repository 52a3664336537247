# What the Windows release holds beside the two programs (scripts/release packs them): the
# licence and a short read-me as Notepad reads them (CR LF, the read-me UTF-8 with a byte-order
# mark), and the installer's source for wixl. Written into <build>/release/.
if(NOT WIN32)
  return()
endif()
set(kelo_release_dir ${CMAKE_BINARY_DIR}/release)
# The product code changes with the version (a major upgrade replaces the earlier product);
# derived from it, so that every build of one version has the same one.
string(UUID KELO_MSI_PRODUCT_CODE NAMESPACE B19F9701-62FF-4F8C-860B-E02A6D5BDAA3
  NAME "kelo-${PROJECT_VERSION}-x64" TYPE SHA1 UPPER)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${kelo_release_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/resources/windows/README.txt.in ${kelo_release_dir}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/resources/windows/kelo.wxs.in ${kelo_release_dir}/kelo.wxs @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/kelo.ico ${kelo_release_dir}/kelo.ico COPYONLY)
# The version for the release's file names.
file(WRITE ${kelo_release_dir}/version.txt "${PROJECT_VERSION}\n")
