target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/foundation/rcontentcipher.cpp)
# The configured key, to know whether the known answers (made under the
# default key) apply to this build.
target_include_directories(${TEST_TARGET} PRIVATE ${PROJECT_BINARY_DIR}/private)
