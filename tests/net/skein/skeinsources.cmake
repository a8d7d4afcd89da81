# The engine's internal sources, compiled into a test that calls them.
file(GLOB skein_internal_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/net/skein/*.cpp)
list(FILTER skein_internal_sources EXCLUDE REGEX "/skein\\.cpp$")
target_sources(${TEST_TARGET} PRIVATE ${skein_internal_sources}
    ${PROJECT_SOURCE_DIR}/platform/absolutepath.cpp
    ${PROJECT_SOURCE_DIR}/platform/debugoutput.cpp
    ${PROJECT_SOURCE_DIR}/platform/durablefile.cpp
    ${PROJECT_SOURCE_DIR}/platform/filespace.cpp
    ${PROJECT_SOURCE_DIR}/platform/utf8conversion.cpp
    ${PROJECT_SOURCE_DIR}/platform/writeall.cpp)
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/platform/cafile.cpp
    ${PROJECT_SOURCE_DIR}/net/logmask.cpp
    ${PROJECT_SOURCE_DIR}/net/transferpolicy.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE CURL::libcurl nlohmann_json::nlohmann_json)
