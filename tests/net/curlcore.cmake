# The transfer core is internal: the test builds its own copy of it.
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/net/rcurleasy.cpp
    ${PROJECT_SOURCE_DIR}/net/rcurleasy_p.h
    ${PROJECT_SOURCE_DIR}/net/rcurlmulti.cpp
    ${PROJECT_SOURCE_DIR}/net/rcurlmulti_p.h
    ${PROJECT_SOURCE_DIR}/net/httpheaderline.cpp
    ${PROJECT_SOURCE_DIR}/net/logmask.cpp
    ${PROJECT_SOURCE_DIR}/net/progressthrottle.cpp
    ${PROJECT_SOURCE_DIR}/platform/cafile.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE CURL::libcurl)
set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_REQUIRED reelkit_test_ca)
