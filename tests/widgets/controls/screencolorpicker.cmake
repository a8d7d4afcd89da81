# A real pointer picking over a window, with xdotool on a private X server.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS realPick)
