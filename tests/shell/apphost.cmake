# The stand-in work-queue module built for the platform tests; this test
# offers it to the host under its Windows name.
add_dependencies(${TEST_TARGET} apphost fakertwq)
target_compile_definitions(${TEST_TARGET} PRIVATE FAKE_RTWQ_MODULE="$<TARGET_FILE:fakertwq>")
