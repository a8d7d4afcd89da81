# The platform layer is internal: this test compiles its own copy.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/platform/inputtransparency.cpp)
# Clicks through a window, with xdotool on a real X server.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS clicksPassThroughOnX11)
