# The long extension lists are internal; the test builds its own copy to count them.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/foundation/mediaextensions.cpp)
