# Throw-away PostgreSQL and MariaDB servers for the tests that need one. A setup test starts
# them (scripts/dbservers start) before the first such test and a cleanup test stops them
# after the last; the tests skip, saying why, when a server could not start. Under CI=true a
# server that could not start fails the setup test, and with it every test that needs it.
#
# Every test whose name holds "PostgreSQL", "MariaDB" or "MySQL", in any test program,
# requires the servers: the names are only known once GoogleTest has listed them, so the
# property is set by a file CTest reads after the programs' own test lists.
file(GLOB _server_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/platform/database/servers/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/platform/database/servers/*.h)
if(_server_tests)
  add_executable(test_platform_database_servers ${_server_tests})
  target_link_libraries(test_platform_database_servers PRIVATE tidemark_test_support tidemark_platform tidemark_bindkit)
  gtest_discover_tests(test_platform_database_servers DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  tidemark_whole_program_test(test_platform_database_servers ${_server_tests})
endif()

add_test(NAME dbservers.start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/dbservers start)
add_test(NAME dbservers.stop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/dbservers stop)
set_tests_properties(dbservers.start PROPERTIES FIXTURES_SETUP dbservers TIMEOUT 180)
set_tests_properties(dbservers.stop PROPERTIES FIXTURES_CLEANUP dbservers TIMEOUT 60)

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/dbservers_fixture.cmake [=[
get_cmake_property(_dbservers_variables VARIABLES)
foreach(_dbservers_list IN LISTS _dbservers_variables)
  if(_dbservers_list MATCHES "_TESTS$")
    foreach(_dbservers_test IN LISTS ${_dbservers_list})
      if(_dbservers_test MATCHES "PostgreSQL|MariaDB|MySQL")
        set_tests_properties("${_dbservers_test}" PROPERTIES FIXTURES_REQUIRED dbservers)
      endif()
    endforeach()
  endif()
endforeach()
]=])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/dbservers_fixture.cmake)
