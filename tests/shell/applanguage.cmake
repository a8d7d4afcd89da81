# This process carries a host's translations and sheet.
include(${CMAKE_CURRENT_LIST_DIR}/hostresources/hostresources.cmake)
target_sources(${TEST_TARGET} PRIVATE ${REELKIT_HOST_RESOURCES_CPP})
# The sheet at a UI scale of 1.25: Xvfb with a font DPI of 120.
reelkit_add_xvfb_test(${TEST_TARGET} NAME ${TEST_TARGET}_dpi120 FUNCTIONS sheetFollowsTheUiScale)
set_property(TEST ${TEST_TARGET}_dpi120 APPEND PROPERTY ENVIRONMENT QT_FONT_DPI=120)
