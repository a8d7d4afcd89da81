# The store's rules are internal pure functions: this test compiles its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/media/projectrules.cpp)
