# Checks on the bundle's sources that need tools outside Qt.
add_test(NAME resources_color_list
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/check_color_list.py
            ${PROJECT_SOURCE_DIR}/resources/Skin/color.txt)
file(GLOB_RECURSE reelkit_skin_svgs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.svg)
add_test(NAME resources_svg_wellformed COMMAND xmllint --noout ${reelkit_skin_svgs})
set_tests_properties(resources_color_list resources_svg_wellformed PROPERTIES LABELS resources)
