# What the media suites share, set up once: the clips they read (made by
# make-clips.sh after the tool-contract suite has passed), and
# reelkit_media_suite() to hook a suite to them.
include_guard(GLOBAL)

set(REELKIT_MEDIA_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(REELKIT_MEDIA_CLIPS_DIR ${PROJECT_BINARY_DIR}/test-clips)

add_test(NAME media_clips
    COMMAND ${REELKIT_MEDIA_TEST_DIR}/make-clips.sh ${REELKIT_MEDIA_CLIPS_DIR})
set_tests_properties(media_clips PROPERTIES
    FIXTURES_SETUP media_clips FIXTURES_REQUIRED media_tools LABELS media)

# reelkit_media_suite(TARGET [OWN_APP_DIR])
# The suite runs after the tool contract and the clips. OWN_APP_DIR builds it
# into a folder of its own: the suite puts fake tools or the sample clip into
# its application folder, which no other suite may see.
function(reelkit_media_suite target)
    cmake_parse_arguments(M "OWN_APP_DIR" "" "" ${ARGN})
    target_compile_definitions(${target} PRIVATE
        REELKIT_MEDIA_CLIPS_DIR="${REELKIT_MEDIA_CLIPS_DIR}"
        REELKIT_MEDIA_TEST_DIR="${REELKIT_MEDIA_TEST_DIR}")
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED "media_tools;media_clips")
    if(M_OWN_APP_DIR)
        set_target_properties(${target} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/media-apps/${target})
    endif()
endfunction()
