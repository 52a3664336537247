# Unit tests of the text operations and the slash unescaping.
kelo_unit_test(text_tests
  SOURCES
    unit/text/searched_text_test.cpp
    unit/text/text_test.cpp
    unit/text/unescape_test.cpp
  LIBS kelo_text)
