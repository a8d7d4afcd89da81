# The hand-over test is compiled in, here and into restartparent (made after
# this file is read, hence the deferred call).
include(${CMAKE_CURRENT_LIST_DIR}/hostresources/hostresources.cmake)
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/shell/restarthandover.cpp)
cmake_language(DEFER CALL target_sources restartparent PRIVATE
    ${PROJECT_SOURCE_DIR}/shell/restarthandover.cpp)
add_dependencies(${TEST_TARGET} apphost restartparent)
# The clipboard case needs a real X server: both programs run on it.
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS clipboardGoneUnderX11)
