set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_REQUIRED reelkit_test_ca)
target_include_directories(${TEST_TARGET} PRIVATE ${PROJECT_BINARY_DIR}/private)
