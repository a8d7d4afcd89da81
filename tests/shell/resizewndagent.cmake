# The agent's arithmetic is checked by table against the test's own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/shell/resizewndagentmath.cpp)
# Real pointer drags (xdotool) read back with xwininfo: on a bare X server,
# and again under a window manager.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS realDragResizesAndMoves)
reelkit_add_xvfb_test(${TEST_TARGET} NAME ${TEST_TARGET}_openbox WM openbox
    FUNCTIONS realDragResizesAndMoves)
