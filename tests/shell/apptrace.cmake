set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_REQUIRED reelkit_test_ca)
add_dependencies(${TEST_TARGET} apphost)
