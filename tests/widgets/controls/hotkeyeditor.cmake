# The key rule is internal to the library: the test builds its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/widgets/controls/hotkeyrule.cpp)
# Keys typed by xdotool on a private X server, as Qt delivers them there.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS xdotoolKeys)
