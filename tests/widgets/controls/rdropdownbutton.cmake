# The real clicks run on a private X server.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS realClicks)
