add_dependencies(${TEST_TARGET} projecthost)
