target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/platform/desktopshell.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE Qt5::DBus)
