# The program's reverse-DNS id for home pages of every shape: run with cmake -P.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/app_id.cmake)

set(cases
  "http://kelo.example/|example.kelo.Kelo"
  "https://www.Kelo-Pan.example.com:8080/path?q=1|com.example.kelo_pan.Kelo"
  "http://user@3d.example.org/|org.example._3d.Kelo"
  "http://127.0.0.1:47175/|example.kelo.Kelo"
  "http://localhost/|example.kelo.Kelo"
  "kelo.example|example.kelo.Kelo"
  "|example.kelo.Kelo"
  "http://bad_host.example/|example.kelo.Kelo")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 home_page)
  list(GET fields 1 expected)
  kelo_app_id_from_home_page("${home_page}" id)
  if(NOT id STREQUAL expected)
    message(SEND_ERROR "home page '${home_page}': id '${id}', expected '${expected}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} wrong ids")
endif()
