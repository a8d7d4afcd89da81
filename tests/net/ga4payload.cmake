target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/net/ga4payload.cpp)
target_include_directories(${TEST_TARGET} PRIVATE ${PROJECT_BINARY_DIR}/private)
