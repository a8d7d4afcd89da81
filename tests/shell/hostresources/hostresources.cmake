# The resources of a test host program, as a host compiles them into itself:
# translations under ":/resource/lang/" (de.qm, fr.qm, an empty en.qm) and
# ":/lang/" (ja.qm only there), and the host's sheet ":/main.qss". The .qm
# files are made from the .ts sources here at build time.
#
# Sets REELKIT_HOST_RESOURCES_CPP, the compiled bundle: add it to a target's
# sources and the resources are registered when the program starts.
if(DEFINED REELKIT_HOST_RESOURCES_CPP)
    return()
endif()

get_target_property(reelkit_qmake Qt5::qmake IMPORTED_LOCATION)
get_filename_component(reelkit_qt_bin ${reelkit_qmake} DIRECTORY)
find_program(REELKIT_LRELEASE NAMES lrelease-qt5 lrelease HINTS ${reelkit_qt_bin} /usr/lib/qt5/bin)
# Without it the configuration still succeeds (the demo set of packages
# lacks it); building a program that carries these resources then fails.
set(reelkit_hr_make_qm ${REELKIT_LRELEASE} -silent)
if(NOT REELKIT_LRELEASE)
    message(WARNING "lrelease not found: the shell tests cannot be built; install qttools5-dev-tools")
    set(reelkit_hr_make_qm ${CMAKE_COMMAND} -E echo
        "lrelease not found: install qttools5-dev-tools (scripts/install-deps test)" COMMAND
        ${CMAKE_COMMAND} -E false)
endif()

set(reelkit_hr_src ${CMAKE_CURRENT_LIST_DIR})
set(reelkit_hr_out ${CMAKE_CURRENT_BINARY_DIR}/hostresources)
set(reelkit_hr_files)
set(reelkit_hr_entries)
foreach(entry IN ITEMS "de:resource/lang" "fr:resource/lang" "en:resource/lang" "ja:lang")
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 lang)
    list(GET parts 1 folder)
    set(qm ${reelkit_hr_out}/${lang}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${reelkit_hr_out}
        COMMAND ${reelkit_hr_make_qm} ${reelkit_hr_src}/${lang}.ts -qm ${qm}
        DEPENDS ${reelkit_hr_src}/${lang}.ts
        VERBATIM)
    list(APPEND reelkit_hr_files ${qm})
    string(APPEND reelkit_hr_entries "        <file alias=\"${folder}/${lang}.qm\">${qm}</file>\n")
endforeach()
list(APPEND reelkit_hr_files ${reelkit_hr_src}/main.qss)
string(APPEND reelkit_hr_entries "        <file alias=\"main.qss\">${reelkit_hr_src}/main.qss</file>\n")

set(reelkit_hr_qrc ${reelkit_hr_out}/hostresources.qrc)
file(CONFIGURE OUTPUT ${reelkit_hr_qrc} CONTENT
    "<RCC>\n    <qresource prefix=\"/\">\n${reelkit_hr_entries}    </qresource>\n</RCC>\n")
set(REELKIT_HOST_RESOURCES_CPP ${reelkit_hr_out}/qrc_hostresources.cpp)
add_custom_command(OUTPUT ${REELKIT_HOST_RESOURCES_CPP}
    COMMAND Qt5::rcc -name hostresources ${reelkit_hr_qrc} -o ${REELKIT_HOST_RESOURCES_CPP}
    DEPENDS ${reelkit_hr_qrc} ${reelkit_hr_files}
    VERBATIM)
set_source_files_properties(${REELKIT_HOST_RESOURCES_CPP} PROPERTIES SKIP_AUTOGEN ON)

# The test host program carries them too. It is made after the suites'
# files are read, hence the deferred call.
cmake_language(DEFER CALL target_sources apphost PRIVATE ${REELKIT_HOST_RESOURCES_CPP})
