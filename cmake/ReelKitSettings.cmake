# Deployment settings: values a deployment supplies with its configuration
# rather than in code. Each is a cache variable (override with -D at configure
# time) and lands in an internal header that only the library's sources see.
# They are never logged.

set(REELKIT_SETTINGS_DEFINES "")

# reelkit_setting(NAME DEFAULT DOC): declares one string setting and makes it
# available to the sources as the macro NAME (a string literal).
function(reelkit_setting name default doc)
    set(${name} "${default}" CACHE STRING "${doc}")
    set(value "${${name}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(REELKIT_SETTINGS_DEFINES "${REELKIT_SETTINGS_DEFINES}#define ${name} \"${value}\"\n" PARENT_SCOPE)
endfunction()

file(GLOB REELKIT_SETTING_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/settings/*.cmake)
list(SORT REELKIT_SETTING_FILES)
foreach(settings_file IN LISTS REELKIT_SETTING_FILES)
    include(${settings_file})
endforeach()

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/reelkit_settings.h.in
    ${CMAKE_CURRENT_BINARY_DIR}/private/reelkit_settings_p.h @ONLY)
