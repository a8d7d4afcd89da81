include(${CMAKE_CURRENT_LIST_DIR}/mediafixtures.cmake)
reelkit_media_suite(${TEST_TARGET})
