# The chord table is compiled into the test; the X11 cases talk to the
# display through a raw xcb connection of their own and press keys with
# xdotool.
target_sources(${TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/platform/x11keychord.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::XCB)
reelkit_add_xvfb_test(${TEST_TARGET} FUNCTIONS
    firesOnPressAndHoldsTheChord firesWithNumLockOn chordTakenByAnotherClient sharedChord
    slotDeletesHotkeys withoutAutoRegister deletedWithoutReset severalChordsAreRefused)

# nm: QHotkey and the dialog classes are exported, the backends are not.
add_test(NAME package_dialog_exports
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:reelkit>
        -P ${PROJECT_SOURCE_DIR}/tests/package/dialog-exports.cmake)
set_tests_properties(package_dialog_exports PROPERTIES LABELS package)
