target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/platform/filecopy.cpp
    ${PROJECT_SOURCE_DIR}/platform/writeall.cpp)
