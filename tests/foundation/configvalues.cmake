target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/foundation/configvalues.cpp)
target_include_directories(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR})
