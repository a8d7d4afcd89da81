# The monitor is internal to the library: the test builds its own copy.
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/foundation/rcpumonitor.cpp
    ${PROJECT_SOURCE_DIR}/platform/systemtimes.cpp)
