# The file manager is a stand-in on a message bus of the test's own; the zip
# tool case runs a copy of the test host with a zip beside it.
target_link_libraries(${TEST_TARGET} PRIVATE Qt5::DBus)
add_dependencies(${TEST_TARGET} apphost)
