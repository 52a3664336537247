# Tests of the Linux program's installation and Debian package (native tree only).
add_test(NAME package_app_id
  COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/app_id_test.cmake)
set_tests_properties(package_app_id PROPERTIES LABELS package)

# The package is made from the release build; a sanitized program is no one's to install.
if(NOT TARGET kelo OR KELO_SANITIZE)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# With the stand-in service, for one analysis through the installed program.
add_test(NAME package_install
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/../qt/with_standin.py
    --record-dir ${CMAKE_CURRENT_BINARY_DIR}/package-requests --timeout 170
    -- ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_install.py
      --build ${CMAKE_BINARY_DIR} --app-id ${KELO_APP_ID} --program kelo
      --title "Kelo网盘下载助手 ${PROJECT_VERSION}" --plugins ${CMAKE_BINARY_DIR}/qt-driver)
set_tests_properties(package_install PROPERTIES LABELS package TIMEOUT 180
  ENVIRONMENT "KELO_STANDIN_PORT=${KELO_STANDIN_PORT}" RESOURCE_LOCK kelo_standin)

add_test(NAME package_deb
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_deb.py
    --build ${CMAKE_BINARY_DIR} --app-id ${KELO_APP_ID} --program kelo)
set_tests_properties(package_deb PROPERTIES LABELS package TIMEOUT 300)
