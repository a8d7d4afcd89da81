# The list-line parser and the grid arithmetic are internal to the library:
# the suite builds its own copies.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/widgets/controls/colorlist.cpp
    ${PROJECT_SOURCE_DIR}/widgets/controls/colorgrid.cpp)
# Real clicks on the button and its pop-up, with xdotool on a private X server.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS realClicks)
