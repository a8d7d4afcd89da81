# The drag of a real X pointer (xdotool) on a private Xvfb display.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS realDragLeftHandle)
