# The demo host's own resources, as a host compiles them into itself: its
# translations under ":/resource/lang/", its sheets ":/main.qss" and
# ":/main_light.qss", the host images the window resize agent draws
# (":/Skin/ScreenRecorder/...") and the one the list cells' menu button shows
# (":/Skin/Full/icon_pop_menu.svg", the gallery's copy).
set(demo_src ${CMAKE_CURRENT_LIST_DIR})
reelkit_host_resources(NAME demo_host OUTPUT demo_resources
    FILES
        main.qss=${demo_src}/main.qss
        main_light.qss=${demo_src}/main_light.qss
        Skin/Full/icon_pop_menu.svg=${PROJECT_SOURCE_DIR}/examples/push_button_gallery/Skin/Full/icon_pop_menu.svg
        Skin/ScreenRecorder/tangle.svg=${demo_src}/skin/tangle.svg
        Skin/ScreenRecorder/range_center.svg=${demo_src}/skin/range_center.svg
    TRANSLATIONS
        resource/lang/de.qm=${demo_src}/lang/de.ts
        resource/lang/en.qm=${demo_src}/lang/en.ts)
target_sources(${EXAMPLE_TARGET} PRIVATE ${demo_resources})
