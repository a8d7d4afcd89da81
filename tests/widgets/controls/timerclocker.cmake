# The countdown step is internal to the library: the suite builds its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/widgets/controls/countdownstep.cpp)
# Where a tool window lands needs a real X server.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS coversItsParentOnScreen)
