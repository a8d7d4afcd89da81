# The box's arithmetic is checked by table against the test's own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/shell/resizecontrolmath.cpp)
