add_dependencies(${TEST_TARGET} skein_get)
