# The placement arithmetic is compiled into the test.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/shell/balloonplacement.cpp)
