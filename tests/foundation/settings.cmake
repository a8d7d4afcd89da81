target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/foundation/settingsfolders.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE Qt5::Concurrent)
