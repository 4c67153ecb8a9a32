# bmd_test(name SOURCES ... LIBS ... [GUI] [TIMEOUT s] [ENVIRONMENT VAR=value]
#          [RESOURCE_LOCK name])
# RESOURCE_LOCK keeps tests that change state of the whole X server (its screen-saver
# parameters, say) from running at the same time as each other.
# A test executable with GoogleTest. GUI tests get a QApplication on the xcb platform
# (a real X server: the test command starts Xvfb when no display is set); others get
# a QCoreApplication. Tests are discovered when ctest runs, so discovery has a display.
function(bmd_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  find_package(GTest REQUIRED)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE bmd_test_gui_main)
  else()
    target_link_libraries(${name} PRIVATE bmd_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} bmd_test_common)
  target_precompile_headers(${name} REUSE_FROM bmd_test_pch)
  # Test code is compiled with light optimisation: it is mostly expanded macros, and -O2
  # doubles its compile time for no gain. The code under test keeps its own level.
  target_compile_options(${name} PRIVATE -O1)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  include(GoogleTest)
  # Only the properties a test names: an empty value would shift the list.
  set(_properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_ENVIRONMENT)
    list(APPEND _properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND _properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${_properties})
endfunction()
