# The stroke drawing is internal to the library: the suite builds its own copy
# to redraw every stroke from scratch.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/widgets/controls/paintstroke.cpp)
# Clicks through the overlay and drags on it, with xdotool on a real X server.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS overlayOverAWindow)
