# The indicators' arithmetic is internal to the library: the suite builds its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/widgets/controls/progressmath.cpp)
