include(${CMAKE_CURRENT_LIST_DIR}/skeinsources.cmake)
