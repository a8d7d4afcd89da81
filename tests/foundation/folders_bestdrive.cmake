# The drive walk is an internal pure function: this test compiles its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/foundation/bestdrive.cpp)
