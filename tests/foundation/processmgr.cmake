include(${CMAKE_CURRENT_LIST_DIR}/proctestchild/child.cmake)
