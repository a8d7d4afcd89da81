# The X11 cases drag a dialog with xdotool and read its place back with
# xwininfo, and press a hot key a raw xcb connection checks the grab of.
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::XCB)
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS realTitleBarDrag realBodyDrag realHotKey)
