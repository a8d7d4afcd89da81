# The page views go to the local analytics collector; the host's
# translations are compiled in for the language change. The X11 cases drag
# the window with xdotool, once with no window manager (the window moves
# itself) and once under openbox (the system moves it), and size it on a
# 1920 x 1080 screen.
include(${CMAKE_CURRENT_LIST_DIR}/hostresources/hostresources.cmake)
target_sources(${TEST_TARGET} PRIVATE ${REELKIT_HOST_RESOURCES_CPP})
set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_REQUIRED reelkit_test_ca)
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS realDragsWithoutWindowManager)
reelkit_add_xvfb_test(${TEST_TARGET} NAME ${TEST_TARGET}_openbox WM openbox
    FUNCTIONS realDragsThroughTheWindowManager)
reelkit_add_xvfb_test(${TEST_TARGET} NAME ${TEST_TARGET}_1920 SCREEN 1920x1080 TIMEOUT 120
    FUNCTIONS sizeOnAFullHdScreen)
