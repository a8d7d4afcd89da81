# Installs the library into a fresh prefix as `make install` does (a Release
# build of its own without the tests: scripts/install), checks that it
# exports none of the hooks only the tests use, builds a small host program
# against it with find_package(ReelKit) and runs it. With FROM_BUILD set (the
# sanitizer run) the tree's own build is installed instead.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DCONSUMER_DIR=... -DWORK_DIR=...
#         [-DEXTRA_FLAGS=...] [-DFROM_BUILD=ON] -P check-install.cmake

function(run_step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
    endif()
    set(step_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/consumer-build)
file(REMOVE_RECURSE ${prefix} ${consumer_build})

if(FROM_BUILD)
    run_step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
else()
    run_step("install" ${CMAKE_COMMAND} -E env INSTALL_BUILD_DIR=${WORK_DIR}/build-install
        ${SOURCE_DIR}/scripts/install ${prefix})
endif()

# The library must not install a private header or anything of platform/.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include ${prefix}/include/*.h)
foreach(header IN LISTS installed_headers)
    if(header MATCHES "_p\\.h$" OR header MATCHES "/platform/")
        message(FATAL_ERROR "private header installed: ${header}")
    endif()
endforeach()
if(NOT EXISTS ${prefix}/include/reelkit/reelkit.h)
    message(FATAL_ERROR "umbrella header reelkit.h not installed")
endif()

file(GLOB installed_library ${prefix}/lib*/libreelkit.so ${prefix}/lib*/*/libreelkit.so)
if(NOT installed_library)
    message(FATAL_ERROR "libreelkit.so not installed under ${prefix}")
endif()

# The hooks only tests call are marked REELKIT_AUTOTEST_EXPORT: the test
# build exports them, the installed library none of them.
if(NOT FROM_BUILD)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/foundation/*.h ${SOURCE_DIR}/widgets/*.h
        ${SOURCE_DIR}/net/*.h ${SOURCE_DIR}/shell/*.h ${SOURCE_DIR}/media/*.h
        ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/resources/*.h)
    set(hooks "")
    foreach(source IN LISTS sources)
        file(STRINGS ${source} marked REGEX "REELKIT_AUTOTEST_EXPORT[^(]*\\(")
        foreach(line IN LISTS marked)
            string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(" name "${line}")
            list(APPEND hooks ${CMAKE_MATCH_1})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES hooks)
    run_step("nm of the test build" nm -D --defined-only -C ${BUILD_DIR}/libreelkit.so)
    set(test_exports "${step_output}")
    run_step("nm of the installed library" nm -D --defined-only -C ${installed_library})
    set(installed_exports "${step_output}")
    foreach(hook IN LISTS hooks)
        if(NOT test_exports MATCHES "[ :]${hook}\\(")
            message(FATAL_ERROR "the test build does not export the hook ${hook}")
        endif()
        if(installed_exports MATCHES "[ :]${hook}\\(")
            message(FATAL_ERROR "the installed library exports the test hook ${hook}")
        endif()
    endforeach()
    list(LENGTH hooks hook_count)
    message(STATUS "installed library: none of the ${hook_count} test hooks exported")
endif()

run_step("consumer configure" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${consumer_build} -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
run_step("consumer build" ${CMAKE_COMMAND} --build ${consumer_build})

# The program must have been linked with the installed library, not the build tree's.
run_step("ldd" ldd ${consumer_build}/consumer)
file(REAL_PATH ${prefix} real_prefix)
if(NOT step_output MATCHES "libreelkit\\.so[^\n]*=> (${prefix}|${real_prefix})/")
    message(FATAL_ERROR "consumer not linked with the installed library:\n${step_output}")
endif()

run_step("consumer run" ${consumer_build}/consumer)
message(STATUS "consumer output:\n${step_output}")
if(NOT step_output MATCHES "data=[^\n]*/ConsumerHost\n")
    message(FATAL_ERROR "data folder does not follow the application name:\n${step_output}")
endif()
if(NOT step_output MATCHES "log=[^\n]*/logs/Default/[0-9]+-[0-9]+-[0-9]+\\.log exists=1")
    message(FATAL_ERROR "no dated log file:\n${step_output}")
endif()
