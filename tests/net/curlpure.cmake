target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/net/httpheaderline.cpp
    ${PROJECT_SOURCE_DIR}/net/logmask.cpp
    ${PROJECT_SOURCE_DIR}/net/progressthrottle.cpp
    ${PROJECT_SOURCE_DIR}/net/urlencoding.cpp)
