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

set(reelkit_hr_src ${CMAKE_CURRENT_LIST_DIR})
reelkit_host_resources(NAME hostresources OUTPUT REELKIT_HOST_RESOURCES_CPP REQUIRE_TRANSLATIONS
    FILES main.qss=${reelkit_hr_src}/main.qss
    TRANSLATIONS
        resource/lang/de.qm=${reelkit_hr_src}/de.ts
        resource/lang/fr.qm=${reelkit_hr_src}/fr.ts
        resource/lang/en.qm=${reelkit_hr_src}/en.ts
        lang/ja.qm=${reelkit_hr_src}/ja.ts)

# The test host program carries them too. It is made after the suites'
# files are read, hence the deferred call.
cmake_language(DEFER CALL target_sources apphost PRIVATE ${REELKIT_HOST_RESOURCES_CPP})
