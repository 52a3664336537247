# Tests of the command-line program: its parts as unit tests (native, sanitized, under Wine), and
# the real program against the stand-in service, aria2c included; under Wine the Windows console
# program runs a representative subset.
if(NOT TARGET kelo_cli)
  return()
endif()

kelo_unit_test(cli_tests
  SOURCES
    cli/aria2_entry_test.cpp
    cli/file_name_test.cpp
    cli/input_test.cpp
    cli/rpc_options_test.cpp
  LIBS kelo_cli)

# The program with the short request bounds of the end-to-end tests, for a misbehaving service.
if(WIN32)
  add_executable(kelo-cli-short-bounds ${CMAKE_SOURCE_DIR}/frontends/cli/windows_main.cpp
    cli/short_bounds.cpp)
  target_compile_definitions(kelo-cli-short-bounds PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  target_link_options(kelo-cli-short-bounds PRIVATE -municode)
else()
  add_executable(kelo-cli-short-bounds ${CMAKE_SOURCE_DIR}/frontends/cli/posix_main.cpp
    cli/short_bounds.cpp)
endif()
target_include_directories(kelo-cli-short-bounds PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kelo-cli-short-bounds PRIVATE kelo_cli)
kelo_warnings(kelo-cli-short-bounds)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(kelo_cli_e2e_args --program $<TARGET_FILE:kelo-cli>
  --short-bounds-program $<TARGET_FILE:kelo-cli-short-bounds>)
if(CMAKE_CROSSCOMPILING)
  list(APPEND kelo_cli_e2e_args --wine)
endif()
# kelo_cli_e2e(<test> <script> <record folder> <seconds>): one end-to-end script of tests/cli
# against the program, with the stand-in running. Under Wine it restarts the wineserver, which the
# other tests under Wine share.
function(kelo_cli_e2e name script records seconds)
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/qt/with_standin.py
      --record-dir ${CMAKE_CURRENT_BINARY_DIR}/${records} --timeout ${seconds}
      -- ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${script} ${kelo_cli_e2e_args})
  math(EXPR ctest_seconds "${seconds} + 100")
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT ${ctest_seconds}
    RESOURCE_LOCK kelo_standin ENVIRONMENT KELO_STANDIN_PORT=${KELO_STANDIN_PORT})
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

kelo_cli_e2e(cli_e2e e2e_cli.py cli-requests 600)
# kelo-cli --rpc against a real aria2c, servers that are not aria2, and a scripted JSON-RPC
# server, on loopback ports the system hands out.
find_program(KELO_ARIA2C aria2c)
if(KELO_ARIA2C)
  kelo_cli_e2e(cli_rpc_e2e e2e_rpc.py rpc-requests 900)
endif()

if(CMAKE_CROSSCOMPILING)
  find_program(KELO_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump REQUIRED)
  add_test(NAME cli_imports COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_imports.py
    ${KELO_OBJDUMP} $<TARGET_FILE:kelo-cli>)
  set_tests_properties(cli_imports PROPERTIES LABELS unit)
endif()
