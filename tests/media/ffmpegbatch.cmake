# A crashing stand-in for ffmpeg goes into this suite's application folder.
include(${CMAKE_CURRENT_LIST_DIR}/mediafixtures.cmake)
reelkit_media_suite(${TEST_TARGET} OWN_APP_DIR)
