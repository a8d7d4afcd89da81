# The OpenGL try counter is internal: the test builds its own copy of the host
# information so that it can read it.
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/foundation/rhostosinfo.cpp
    ${PROJECT_SOURCE_DIR}/platform/hostarchitecture.cpp)
