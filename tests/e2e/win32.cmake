# End-to-end tests of the Windows program under Wine + Xvfb, driven by tests/e2e/win32/driver.exe.
add_executable(kelo_driver ${CMAKE_CURRENT_LIST_DIR}/win32/driver.cpp)
target_link_libraries(kelo_driver PRIVATE kelo_encoding oleacc ole32 oleaut32 uuid)
target_compile_definitions(kelo_driver PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
kelo_warnings(kelo_driver)

add_executable(kelo_broken_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/win32/broken_window_program.cpp)
target_link_options(kelo_broken_window PRIVATE -municode)
target_link_libraries(kelo_broken_window PRIVATE kelo_win32)
kelo_warnings(kelo_broken_window)

add_executable(kelo_broken_about WIN32 ${CMAKE_CURRENT_LIST_DIR}/win32/broken_about_program.cpp)
target_link_options(kelo_broken_about PRIVATE -municode)
target_link_libraries(kelo_broken_about PRIVATE kelo_win32)
kelo_warnings(kelo_broken_about)

# The program with request bounds of seconds, for the tests of a service that misbehaves.
add_executable(kelo_short_bounds WIN32 ${CMAKE_CURRENT_LIST_DIR}/win32/short_bounds_program.cpp)
target_link_options(kelo_short_bounds PRIVATE -municode)
target_link_libraries(kelo_short_bounds PRIVATE kelo_win32)
kelo_warnings(kelo_short_bounds)

# The program itself (same windows, same manifest) with the driver on a thread of its own
# process; a console program, so that the driver's pipe is its stdin and stdout.
add_executable(kelo_with_driver ${CMAKE_CURRENT_LIST_DIR}/win32/program_with_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32/driver.cpp ${CMAKE_SOURCE_DIR}/resources/kelo.rc)
target_compile_definitions(kelo_with_driver PRIVATE KELO_DRIVER_INSIDE_PROGRAM)
target_link_libraries(kelo_with_driver PRIVATE kelo_win32)
kelo_warnings(kelo_with_driver)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(locale zh_CN.UTF-8 en_US.UTF-8)
  string(REGEX REPLACE "\\..*" "" short ${locale})
  # The misbehaving service is the same whatever the locale: its tests run in the first only.
  set(short_bounds)
  if(locale STREQUAL "zh_CN.UTF-8")
    set(short_bounds --short-bounds-exe $<TARGET_FILE:kelo_short_bounds>)
  endif()
  add_test(NAME win32_e2e_${short}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/win32/e2e_win32.py
      --exe $<TARGET_FILE:kelo> --driver $<TARGET_FILE:kelo_driver>
      --broken-exe $<TARGET_FILE:kelo_broken_window>
      --broken-about-exe $<TARGET_FILE:kelo_broken_about> ${short_bounds}
      --locale ${locale} --work ${CMAKE_BINARY_DIR}/e2e-${short})
  set_tests_properties(win32_e2e_${short} PROPERTIES LABELS e2e TIMEOUT 900 RUN_SERIAL TRUE
    RESOURCE_LOCK kelo_standin
    ENVIRONMENT "KELO_STANDIN_PORT=${KELO_STANDIN_PORT};KELO_VERSION=${PROJECT_VERSION}")
endforeach()

# The program on screens of 120 and 144 DPI, each under a Wine prefix of its own (made once).
foreach(dpi 120 144)
  add_test(NAME win32_e2e_dpi${dpi}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/win32/e2e_win32_dpi.py
      --exe $<TARGET_FILE:kelo> --driver $<TARGET_FILE:kelo_driver>
      --program-with-driver $<TARGET_FILE:kelo_with_driver>
      --banner ${CMAKE_SOURCE_DIR}/resources/banner.gif
      --dpi ${dpi} --work ${CMAKE_BINARY_DIR}/e2e-dpi${dpi})
  set_tests_properties(win32_e2e_dpi${dpi} PROPERTIES LABELS e2e TIMEOUT 900 RUN_SERIAL TRUE)
endforeach()

# kelo.exe loads on every Windows it is made for: no DLL or call of a newer Windows imported.
add_test(NAME win32_imports
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/win32/check_imports.py
    ${CMAKE_OBJDUMP} $<TARGET_FILE:kelo>)
set_tests_properties(win32_imports PROPERTIES LABELS unit)
