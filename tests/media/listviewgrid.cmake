# The view's arithmetic is internal to the library: the test builds its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/media/listviewgrid.cpp)
