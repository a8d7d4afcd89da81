# The internal pure functions, compiled into the test.
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/media/encodertable.cpp
    ${PROJECT_SOURCE_DIR}/media/ffmpegarguments.cpp
    ${PROJECT_SOURCE_DIR}/media/ffmpegoutput.cpp
    ${PROJECT_SOURCE_DIR}/media/sizeestimate.cpp)
