# The architecture names are mapped by an internal pure function.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/platform/hostarchitecture.cpp)
