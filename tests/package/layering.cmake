# The subsystems depend on each other one way only: foundation below widgets
# and net, shell and media above them; platform/ and resources/ sit below
# everything. Fails, naming each include, when a lower folder's header or
# source includes a higher one.
#   cmake -DSOURCE_DIR=... -P layering.cmake

# folder;folders it must not include
set(rules
    "foundation|widgets net shell media"
    "widgets|net shell media"
    "net|widgets shell media"
    "platform|foundation widgets net shell media"
    "resources|foundation widgets net shell media")

set(violations "")
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 banned)
    string(REPLACE " " "|" banned_regex "${banned}")
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${banned_regex})/")
        foreach(line IN LISTS lines)
            string(STRIP "${line}" line)
            string(APPEND violations "  ${file}: ${line}\n")
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "includes against the layering (a lower subsystem reaching up):\n${violations}")
endif()
message(STATUS "layering: every include points down")
