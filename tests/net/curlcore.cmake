# The transfer core is internal: the test builds its own copy of it.
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/net/rcurleasy.cpp
    ${PROJECT_SOURCE_DIR}/net/rcurleasy_p.h
    ${PROJECT_SOURCE_DIR}/net/rcurlmulti.cpp
    ${PROJECT_SOURCE_DIR}/net/rcurlmulti_p.h
    ${PROJECT_SOURCE_DIR}/net/httpheaderline.cpp
    ${PROJECT_SOURCE_DIR}/net/logmask.cpp
    ${PROJECT_SOURCE_DIR}/net/progressthrottle.cpp
    ${PROJECT_SOURCE_DIR}/net/transferpolicy.cpp
    ${PROJECT_SOURCE_DIR}/platform/cafile.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE CURL::libcurl)
set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_REQUIRED reelkit_test_ca)

# The transfer core drives libcurl through socket notifiers and timers only, so
# it must work the same on Qt's own event dispatcher as on the GLib one.
add_test(NAME ${TEST_TARGET}_noglib
    COMMAND ${REELKIT_SANDBOX_RUN} ${REELKIT_TEST_SANDBOX_ROOT}/${TEST_TARGET}_noglib
        $<TARGET_FILE:${TEST_TARGET}>)
set_tests_properties(${TEST_TARGET}_noglib PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_NO_GLIB=1"
    TIMEOUT 300
    LABELS net
    FIXTURES_REQUIRED reelkit_test_ca)
