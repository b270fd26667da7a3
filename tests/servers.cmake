# Throw-away PostgreSQL and MariaDB servers for the database tests that need one. A setup
# test starts them (scripts/dbservers start) before the first such test and a cleanup test
# stops them after the last; the tests skip, saying why, when a server could not start.
file(GLOB _server_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/platform/database/servers/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/platform/database/servers/*.h)
if(_server_tests)
  add_executable(test_platform_database_servers ${_server_tests})
  target_link_libraries(test_platform_database_servers PRIVATE tidemark_test_support tidemark_platform)
  add_test(NAME dbservers.start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/dbservers start)
  add_test(NAME dbservers.stop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/dbservers stop)
  set_tests_properties(dbservers.start PROPERTIES FIXTURES_SETUP dbservers TIMEOUT 180)
  set_tests_properties(dbservers.stop PROPERTIES FIXTURES_CLEANUP dbservers TIMEOUT 60)
  gtest_discover_tests(test_platform_database_servers DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120 FIXTURES_REQUIRED dbservers)
endif()
