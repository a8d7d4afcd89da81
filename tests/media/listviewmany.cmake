# The menu button's image comes from a host bundle; the suite carries one.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/listview_host.qrc)
# 10,000 panels and cells make some two million allocations. With the slow
# unwinder the sanitizer run gives every one a full stack and takes beyond
# any time limit; here it takes the fast one (shorter stacks, the same
# checks) and the case gets time to spare.
if(REELKIT_SANITIZE)
    set_property(TEST ${TEST_TARGET} APPEND PROPERTY ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=1:abort_on_error=1"
        "QTEST_FUNCTION_TIMEOUT=900000")
    set_tests_properties(${TEST_TARGET} PROPERTIES TIMEOUT 900)
endif()
