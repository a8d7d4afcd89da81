# The sheet-filling function is internal to the library; the test builds its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/resources/stylesheetplaceholders.cpp)

# The gallery example shot on a private Xvfb display; the PNGs stay in the
# test's sandbox folder for people to look at.
if(TARGET push_button_gallery)
    set(gallery_test widgets_controls_push_button_gallery)
    add_test(NAME ${gallery_test}
        COMMAND ${REELKIT_SANDBOX_RUN} ${REELKIT_TEST_SANDBOX_ROOT}/${gallery_test}
                ${CMAKE_CURRENT_LIST_DIR}/gallery-screenshot $<TARGET_FILE:push_button_gallery>)
    set_tests_properties(${gallery_test} PROPERTIES LABELS widgets_controls TIMEOUT 120)
endif()
