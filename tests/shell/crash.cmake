# The crash cases run the test host, whose frames the report walks; the
# report's functions are also compiled into the suite.
add_dependencies(${TEST_TARGET} apphost)
set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_REQUIRED reelkit_test_ca)
cmake_language(DEFER CALL target_compile_options apphost PRIVATE -fno-omit-frame-pointer)
