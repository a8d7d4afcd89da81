# The table and its matching are internal to the library; the test builds
# its own copy to try language and country pairs Qt makes no locale of.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/widgets/localematch.cpp)
