# Installs the built library into a fresh prefix, builds a small host program
# against it with find_package(ReelKit) and runs it.
#   cmake -DBUILD_DIR=... -DCONSUMER_DIR=... -DWORK_DIR=... [-DEXTRA_FLAGS=...] -P check-install.cmake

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

run_step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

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

run_step("consumer configure" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${consumer_build} -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
run_step("consumer build" ${CMAKE_COMMAND} --build ${consumer_build})

# The program must have been linked with the installed library, not the build tree's.
file(GLOB installed_library ${prefix}/lib*/libreelkit.so ${prefix}/lib*/*/libreelkit.so)
if(NOT installed_library)
    message(FATAL_ERROR "libreelkit.so not installed under ${prefix}")
endif()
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
