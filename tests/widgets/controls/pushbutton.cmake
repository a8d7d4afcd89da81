# The gallery example shot on a private Xvfb display, every page listed in
# gallery-pages.txt; the PNGs stay in the test's sandbox folder for people to
# look at.
if(TARGET push_button_gallery)
    set(gallery_test widgets_controls_push_button_gallery)
    add_test(NAME ${gallery_test}
        COMMAND ${REELKIT_SANDBOX_RUN} ${REELKIT_TEST_SANDBOX_ROOT}/${gallery_test}
                ${CMAKE_CURRENT_LIST_DIR}/gallery-screenshot $<TARGET_FILE:push_button_gallery>
                ${CMAKE_CURRENT_LIST_DIR}/gallery-pages.txt)
    set_tests_properties(${gallery_test} PROPERTIES LABELS "widgets_controls;xvfb" TIMEOUT 300)
endif()
