# Unit tests of what every HTTP client sends and keeps: the request URL and the reply cap.
kelo_unit_test(http_tests
  SOURCES
    unit/http/request_url_test.cpp
  LIBS kelo_http_request)
