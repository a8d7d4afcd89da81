# The list-line parser and the grid arithmetic are internal to the library:
# the suite builds its own copies.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/widgets/controls/colorlist.cpp
    ${PROJECT_SOURCE_DIR}/widgets/controls/colorgrid.cpp)
