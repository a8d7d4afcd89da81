# The demo host's own resources, as a host compiles them into itself: its
# translations under ":/resource/lang/" (made from lang/*.ts at build time),
# its sheets ":/main.qss" and ":/main_light.qss", the host images the window
# resize agent draws (":/Skin/ScreenRecorder/...") and the one the list
# cells' menu button shows (":/Skin/Full/icon_pop_menu.svg", the gallery's
# copy).
get_target_property(demo_qmake Qt5::qmake IMPORTED_LOCATION)
get_filename_component(demo_qt_bin ${demo_qmake} DIRECTORY)
find_program(REELKIT_LRELEASE NAMES lrelease-qt5 lrelease HINTS ${demo_qt_bin} /usr/lib/qt5/bin)
if(NOT REELKIT_LRELEASE)
    # The demo still runs, in English only.
    message(WARNING "lrelease not found (qttools5-dev-tools): the demo host has no translations")
endif()

set(demo_src ${CMAKE_CURRENT_LIST_DIR})
set(demo_out ${CMAKE_CURRENT_BINARY_DIR}/${EXAMPLE_TARGET}_resources)
set(demo_files)
set(demo_entries)
foreach(sheet IN ITEMS main.qss main_light.qss)
    list(APPEND demo_files ${demo_src}/${sheet})
    string(APPEND demo_entries "        <file alias=\"${sheet}\">${demo_src}/${sheet}</file>\n")
endforeach()
set(demo_pop_menu ${PROJECT_SOURCE_DIR}/examples/push_button_gallery/Skin/Full/icon_pop_menu.svg)
list(APPEND demo_files ${demo_pop_menu})
string(APPEND demo_entries "        <file alias=\"Skin/Full/icon_pop_menu.svg\">${demo_pop_menu}</file>\n")
foreach(image IN ITEMS tangle.svg range_center.svg)
    list(APPEND demo_files ${demo_src}/skin/${image})
    string(APPEND demo_entries
        "        <file alias=\"Skin/ScreenRecorder/${image}\">${demo_src}/skin/${image}</file>\n")
endforeach()
set(demo_langs)
if(REELKIT_LRELEASE)
    set(demo_langs de en)
endif()
foreach(lang IN ITEMS ${demo_langs})
    set(qm ${demo_out}/${lang}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_out}
        COMMAND ${REELKIT_LRELEASE} -silent ${demo_src}/lang/${lang}.ts -qm ${qm}
        DEPENDS ${demo_src}/lang/${lang}.ts
        VERBATIM)
    list(APPEND demo_files ${qm})
    string(APPEND demo_entries "        <file alias=\"resource/lang/${lang}.qm\">${qm}</file>\n")
endforeach()
set(demo_qrc ${demo_out}/demo_host.qrc)
file(CONFIGURE OUTPUT ${demo_qrc} CONTENT
    "<RCC>\n    <qresource prefix=\"/\">\n${demo_entries}    </qresource>\n</RCC>\n")
set(demo_cpp ${demo_out}/qrc_demo_host.cpp)
add_custom_command(OUTPUT ${demo_cpp}
    COMMAND Qt5::rcc -name demo_host ${demo_qrc} -o ${demo_cpp}
    DEPENDS ${demo_qrc} ${demo_files}
    VERBATIM)
set_source_files_properties(${demo_cpp} PROPERTIES SKIP_AUTOGEN ON)
target_sources(${EXAMPLE_TARGET} PRIVATE ${demo_cpp})
