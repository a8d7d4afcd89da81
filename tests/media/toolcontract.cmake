# What the library relies on from Debian's ffmpeg and ffprobe; every other
# media suite runs after it.
include(${CMAKE_CURRENT_LIST_DIR}/mediafixtures.cmake)
set_tests_properties(${TEST_TARGET} PROPERTIES FIXTURES_SETUP media_tools)
