# Tests of the release (scripts/release), in the Windows tree, whose driver drives the installed
# program: the release is made once (release_build), then checked, installed under Wine, made
# again elsewhere to compare the bytes, and signed with a throw-away certificate.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(kelo_release_work ${CMAKE_BINARY_DIR}/release-test)
set(kelo_release_scripts ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME release_build
  COMMAND ${Python3_EXECUTABLE} ${kelo_release_scripts}/make_release.py
    --source ${CMAKE_SOURCE_DIR} --work ${kelo_release_work} --api-host ${KELO_API_HOST})
set_tests_properties(release_build PROPERTIES LABELS release TIMEOUT 1800
  FIXTURES_SETUP kelo_release)

add_test(NAME release_contents
  COMMAND ${Python3_EXECUTABLE} ${kelo_release_scripts}/check_release.py
    --work ${kelo_release_work} --version ${PROJECT_VERSION} --license ${CMAKE_SOURCE_DIR}/LICENSE)
set_tests_properties(release_contents PROPERTIES LABELS release TIMEOUT 300
  FIXTURES_REQUIRED kelo_release)

add_test(NAME release_msi_wine
  COMMAND ${Python3_EXECUTABLE} ${kelo_release_scripts}/msi_wine.py
    --work ${kelo_release_work} --version ${PROJECT_VERSION} --home-page ${KELO_HOME_PAGE}
    --driver $<TARGET_FILE:kelo_driver>)
set_tests_properties(release_msi_wine PROPERTIES LABELS release TIMEOUT 900 RUN_SERIAL TRUE
  FIXTURES_REQUIRED kelo_release RESOURCE_LOCK kelo_standin
  ENVIRONMENT "KELO_STANDIN_PORT=${KELO_STANDIN_PORT};KELO_VERSION=${PROJECT_VERSION}")

add_test(NAME release_reproducible
  COMMAND ${Python3_EXECUTABLE} ${kelo_release_scripts}/reproducible.py
    --source ${CMAKE_SOURCE_DIR} --work ${kelo_release_work} --api-host ${KELO_API_HOST})
set_tests_properties(release_reproducible PROPERTIES LABELS release TIMEOUT 1800
  FIXTURES_REQUIRED kelo_release)

find_program(KELO_OSSLSIGNCODE osslsigncode)
find_program(KELO_OPENSSL openssl)
if(KELO_OSSLSIGNCODE AND KELO_OPENSSL)
  add_test(NAME release_signing
    COMMAND ${Python3_EXECUTABLE} ${kelo_release_scripts}/signing.py
      --work ${kelo_release_work} --version ${PROJECT_VERSION})
  set_tests_properties(release_signing PROPERTIES LABELS release TIMEOUT 600 RUN_SERIAL TRUE
    FIXTURES_REQUIRED kelo_release)
else()
  message(STATUS "osslsigncode or openssl missing: release_signing not run")
endif()
