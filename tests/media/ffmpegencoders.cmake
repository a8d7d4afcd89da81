# The sample clip goes into this suite's application folder; stand-ins for
# NVIDIA's encoder library answer the probe with success and with failure.
include(${CMAKE_CURRENT_LIST_DIR}/mediafixtures.cmake)
reelkit_media_suite(${TEST_TARGET} OWN_APP_DIR)
add_library(fakenvenc_ok MODULE ${CMAKE_CURRENT_LIST_DIR}/modules/fakenvenc.cpp)
add_library(fakenvenc_fail MODULE ${CMAKE_CURRENT_LIST_DIR}/modules/fakenvenc.cpp)
target_compile_definitions(fakenvenc_fail PRIVATE FAKE_NVENC_STATUS=10)
add_dependencies(${TEST_TARGET} fakenvenc_ok fakenvenc_fail fakertwq)
target_compile_definitions(${TEST_TARGET} PRIVATE
    FAKE_NVENC_OK="$<TARGET_FILE:fakenvenc_ok>"
    FAKE_NVENC_FAIL="$<TARGET_FILE:fakenvenc_fail>"
    FAKE_NVENC_NO_SYMBOLS="$<TARGET_FILE:fakertwq>")
