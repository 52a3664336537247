# Tests of the Linux program (Qt Test): its windows in process on Qt's offscreen platform, and
# the real program driven through a test plugin. Native tree only, where the program is built.
if(NOT TARGET kelo_qt)
  return()
endif()
# Imported targets belong to the directory that found them: find them here too.
find_package(Qt6 COMPONENTS Widgets Test REQUIRED)
find_package(CURL REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# kelo_qt_test(<name> <source>): one Qt Test binary, one ctest entry, no display needed.
function(kelo_qt_test name source)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE kelo_qt Qt6::Test)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(${name} PRIVATE KELO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  kelo_warnings(${name})
endfunction()

set(kelo_qt_env QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=120000
  KELO_STANDIN_PORT=${KELO_STANDIN_PORT} KELO_VERSION=${PROJECT_VERSION})

kelo_qt_test(qt_window_tests window_test.cpp)
add_test(NAME qt_window_tests COMMAND qt_window_tests)
set_tests_properties(qt_window_tests PROPERTIES LABELS qt TIMEOUT 300
  ENVIRONMENT "${kelo_qt_env}")

# With the stand-in service on the build's API host, which every test of it shares.
kelo_qt_test(qt_analysis_tests analysis_test.cpp)
add_test(NAME qt_analysis_tests
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/with_standin.py
    --record-dir ${CMAKE_CURRENT_BINARY_DIR}/qt-requests --timeout 240
    -- $<TARGET_FILE:qt_analysis_tests>)
set_tests_properties(qt_analysis_tests PROPERTIES LABELS qt TIMEOUT 300
  ENVIRONMENT "${kelo_qt_env}" RESOURCE_LOCK kelo_standin)

# The texts of MainWindow where the Windows program draws them, at scale 1 and at scale 2.
kelo_qt_test(qt_text_placement_tests text_placement_test.cpp)
foreach(scale 1 2)
  add_test(NAME qt_text_placement_scale${scale} COMMAND qt_text_placement_tests)
  set_tests_properties(qt_text_placement_scale${scale} PROPERTIES LABELS qt TIMEOUT 300
    ENVIRONMENT "${kelo_qt_env};QT_SCALE_FACTOR=${scale}")
endforeach()

kelo_qt_test(qt_about_tests about_test.cpp)
add_test(NAME qt_about_tests COMMAND qt_about_tests)
set_tests_properties(qt_about_tests PROPERTIES LABELS qt TIMEOUT 300
  ENVIRONMENT "${kelo_qt_env}")

# The driver the end-to-end test and tools/run_demo_linux.py load into the real program.
add_library(kelo_qt_driver MODULE ${CMAKE_CURRENT_LIST_DIR}/driver_plugin.cpp)
set_target_properties(kelo_qt_driver PROPERTIES AUTOMOC ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qt-driver/generic)
target_link_libraries(kelo_qt_driver PRIVATE Qt6::Widgets Qt6::Test)
kelo_warnings(kelo_qt_driver)

# The program with request bounds of seconds, for the tests of a service that misbehaves.
add_executable(kelo_short_bounds ${CMAKE_CURRENT_LIST_DIR}/short_bounds_program.cpp)
target_link_libraries(kelo_short_bounds PRIVATE kelo_qt)
kelo_warnings(kelo_short_bounds)

# The program with an AboutWindow that cannot be built.
add_executable(kelo_broken_about ${CMAKE_CURRENT_LIST_DIR}/broken_about_program.cpp)
target_link_libraries(kelo_broken_about PRIVATE kelo_qt)
kelo_warnings(kelo_broken_about)

# AddressSanitizer reserves terabytes of address space: no limit on it can be tried.
set(kelo_e2e_sanitized)
if(KELO_SANITIZE)
  set(kelo_e2e_sanitized --sanitized)
endif()
add_test(NAME qt_program_e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/with_standin.py
    --record-dir ${CMAKE_CURRENT_BINARY_DIR}/qt-e2e-requests --timeout 540
    -- ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_qt.py
      --program $<TARGET_FILE:kelo> --plugins ${CMAKE_BINARY_DIR}/qt-driver
      --short-bounds-program $<TARGET_FILE:kelo_short_bounds>
      --broken-about-program $<TARGET_FILE:kelo_broken_about>
      ${kelo_e2e_sanitized})
set_tests_properties(qt_program_e2e PROPERTIES LABELS qt TIMEOUT 600
  ENVIRONMENT "${kelo_qt_env}" RESOURCE_LOCK kelo_standin)

# What a screen reader hears: the real program on an X display, its accessibility tree read over
# AT-SPI on a session bus of its own. pyatspi and its GObject bindings are Debian packages of the
# system's Python, which the project's own Python may not see.
find_program(KELO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KELO_DBUS_RUN_SESSION dbus-run-session)
if(KELO_SYSTEM_PYTHON AND KELO_DBUS_RUN_SESSION)
  add_test(NAME qt_screen_reader
    COMMAND ${KELO_SYSTEM_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/a11y_qt.py
      --program $<TARGET_FILE:kelo> --plugins ${CMAKE_BINARY_DIR}/qt-driver
      --home-page ${KELO_HOME_PAGE})
  set_tests_properties(qt_screen_reader PROPERTIES LABELS qt TIMEOUT 300
    ENVIRONMENT KELO_VERSION=${PROJECT_VERSION})
else()
  message(WARNING "python3 in /usr/bin or dbus-run-session missing: qt_screen_reader not run")
endif()
