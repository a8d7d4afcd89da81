# The test host carries translations, as a host does.
include(${CMAKE_CURRENT_LIST_DIR}/hostresources/hostresources.cmake)
add_dependencies(${TEST_TARGET} apphost)
