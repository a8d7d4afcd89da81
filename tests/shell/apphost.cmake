# The stand-in work-queue module built for the platform tests; this test
# offers it to the host under its Windows name.
add_dependencies(${TEST_TARGET} apphost fakertwq)
target_compile_definitions(${TEST_TARGET} PRIVATE FAKE_RTWQ_MODULE="$<TARGET_FILE:fakertwq>")

# `make demo` without a display, run twice: the demo host under Xvfb
# screenshots its window and leaves a dated log in the sandboxed data folder;
# the second run reopens the project the first one made.
if(TARGET demo_host)
    set(demo_test shell_demo_headless)
    add_test(NAME ${demo_test}
        COMMAND ${REELKIT_SANDBOX_RUN} ${REELKIT_TEST_SANDBOX_ROOT}/${demo_test}
                ${CMAKE_CURRENT_LIST_DIR}/demo-headless ${PROJECT_SOURCE_DIR}/scripts/run-demo
                $<TARGET_FILE:demo_host>)
    # Two runs of the demo, each picturing every tab and window in both themes
    # (several minutes under the sanitizers).
    set_tests_properties(${demo_test} PROPERTIES LABELS shell TIMEOUT 600)
endif()
