# reelkit_host_resources(NAME name OUTPUT var
#                        [FILES alias=path ...] [TRANSLATIONS alias=source.ts ...]
#                        [REQUIRE_TRANSLATIONS])
# The resources of a program of this tree that plays a host (the demo host,
# the test hosts), compiled into it as a host compiles its own: a .qrc with
# the files under their aliases and the .ts sources made into .qm files by
# lrelease at build time, then rcc. Sets var to the generated source, which
# registers the resources when the program starts.
# Without lrelease the translations are left out with a warning, or, with
# REQUIRE_TRANSLATIONS, building the program fails with a message naming
# the package.
get_target_property(reelkit_qmake_location Qt5::qmake IMPORTED_LOCATION)
get_filename_component(reelkit_qt_bin ${reelkit_qmake_location} DIRECTORY)
find_program(REELKIT_LRELEASE NAMES lrelease-qt5 lrelease HINTS ${reelkit_qt_bin} /usr/lib/qt5/bin)

function(reelkit_host_resources)
    cmake_parse_arguments(R "REQUIRE_TRANSLATIONS" "NAME;OUTPUT" "FILES;TRANSLATIONS" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${R_NAME}_resources)
    set(files)
    set(entries)
    foreach(pair IN LISTS R_FILES)
        string(REGEX MATCH "^([^=]+)=(.+)$" matched "${pair}")
        list(APPEND files ${CMAKE_MATCH_2})
        string(APPEND entries "        <file alias=\"${CMAKE_MATCH_1}\">${CMAKE_MATCH_2}</file>\n")
    endforeach()

    set(make_qm ${REELKIT_LRELEASE} -silent)
    set(translations ${R_TRANSLATIONS})
    if(NOT REELKIT_LRELEASE)
        if(R_REQUIRE_TRANSLATIONS)
            message(WARNING "lrelease not found: ${R_NAME} cannot be built; install qttools5-dev-tools")
            set(make_qm ${CMAKE_COMMAND} -E echo
                "lrelease not found: install qttools5-dev-tools (scripts/install-deps test)"
                COMMAND ${CMAKE_COMMAND} -E false)
        else()
            message(WARNING "lrelease not found (qttools5-dev-tools): ${R_NAME} has no translations")
            set(translations)
        endif()
    endif()
    foreach(pair IN LISTS translations)
        string(REGEX MATCH "^([^=]+)=(.+)$" matched "${pair}")
        set(alias ${CMAKE_MATCH_1})
        set(source ${CMAKE_MATCH_2})
        string(MAKE_C_IDENTIFIER ${alias} qm_name)
        set(qm ${out}/${qm_name}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
            COMMAND ${make_qm} ${source} -qm ${qm}
            DEPENDS ${source}
            VERBATIM)
        list(APPEND files ${qm})
        string(APPEND entries "        <file alias=\"${alias}\">${qm}</file>\n")
    endforeach()

    set(qrc ${out}/${R_NAME}.qrc)
    file(CONFIGURE OUTPUT ${qrc} CONTENT
        "<RCC>\n    <qresource prefix=\"/\">\n${entries}    </qresource>\n</RCC>\n")
    set(cpp ${out}/qrc_${R_NAME}.cpp)
    add_custom_command(OUTPUT ${cpp}
        COMMAND Qt5::rcc -name ${R_NAME} ${qrc} -o ${cpp}
        DEPENDS ${qrc} ${files}
        VERBATIM)
    set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON)
    set(${R_OUTPUT} ${cpp} PARENT_SCOPE)
endfunction()
