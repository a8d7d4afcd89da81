# package_consumer: the installed CMake package works for a program outside
# this tree (install into a fresh prefix, find_package(ReelKit), build, run).
set(package_flags "")
set(from_build OFF)
if(REELKIT_SANITIZE)
    # The sanitizer run installs its own build rather than building the
    # library a third time.
    set(package_flags "-fsanitize=address,undefined")
    set(from_build ON)
endif()
add_test(NAME package_consumer
    COMMAND ${REELKIT_SANDBOX_RUN} ${REELKIT_TEST_SANDBOX_ROOT}/package_consumer
        ${CMAKE_COMMAND}
        -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DFROM_BUILD=${from_build}
        -DCONSUMER_DIR=${CMAKE_CURRENT_LIST_DIR}/consumer
        -DWORK_DIR=${REELKIT_TEST_SANDBOX_ROOT}/package_consumer
        -DEXTRA_FLAGS=${package_flags}
        -P ${CMAKE_CURRENT_LIST_DIR}/check-install.cmake)
set_tests_properties(package_consumer PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 900
    LABELS package)

# package_layering: no subsystem folder includes one above it.
add_test(NAME package_layering
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -P ${CMAKE_CURRENT_LIST_DIR}/layering.cmake)
set_tests_properties(package_layering PROPERTIES LABELS package)
