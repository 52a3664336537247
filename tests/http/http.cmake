# The HTTP client contract: one test, run against the platform's client (libcurl in the native and
# sanitize trees, WinINet under Wine in the Windows tree) with the stand-in on the build's port.
if(NOT TARGET kelo_http)
  return()
endif()

add_executable(http_contract_tests
  ${CMAKE_CURRENT_LIST_DIR}/contract_test.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/generated/reply_typical_fixture.cpp)
target_link_libraries(http_contract_tests PRIVATE kelo_http kelo_config GTest::gtest
  GTest::gtest_main)
target_include_directories(http_contract_tests PRIVATE ${CMAKE_SOURCE_DIR})
kelo_warnings(http_contract_tests)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The short bounds and the requests; then the shipped bounds at their edges, a minute of waiting
# (the connect wait of a connection never accepted), labelled long.
foreach(part contract shipped)
  if(part STREQUAL "contract")
    set(filter "HttpClientContract.*")
    set(labels "http")
  else()
    set(filter "HttpClientShippedBounds.*")
    set(labels "http;long")
  endif()
  add_test(NAME http_${part}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/qt/with_standin.py
      --record-dir ${CMAKE_CURRENT_BINARY_DIR}/http-${part}-requests --full-backlog --timeout 400
      -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:http_contract_tests>
        --gtest_filter=${filter})
  set_tests_properties(http_${part} PROPERTIES LABELS "${labels}" TIMEOUT 500
    RESOURCE_LOCK kelo_standin
    ENVIRONMENT "KELO_STANDIN_PORT=${KELO_STANDIN_PORT};WINEDEBUG=-all")
endforeach()
