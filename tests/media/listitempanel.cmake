# The menu button's image comes from a host bundle; the suite carries one.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/listview_host.qrc)
