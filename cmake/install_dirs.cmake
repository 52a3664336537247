# Where the Linux program's files go under the install prefix: the GNU folders, and the folder of
# the program's private HTTP client module, which the program finds relative to its own folder.
include(GNUInstallDirs)
# Debian's multiarch folder when the toolchain names one: a private library directly under
# lib/ would make the package run ldconfig for nothing.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(KELO_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/kelo)
else()
  set(KELO_PRIVATE_LIBDIR lib/kelo)
endif()
