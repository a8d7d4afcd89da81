add_dependencies(${TEST_TARGET} skein_get)
# nginx serves its TLS ports with the local test CA's certificates.
set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_REQUIRED reelkit_test_ca)
