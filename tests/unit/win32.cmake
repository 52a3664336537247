# Unit tests of the Windows program's parts that need no window of the program: its handle
# owners and window classes. Windows tree only, under Wine.
if(NOT TARGET kelo_win32)
  return()
endif()

kelo_unit_test(win32_tests
  SOURCES
    unit/win32/handles_test.cpp
  LIBS kelo_win32)
