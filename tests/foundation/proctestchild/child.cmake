# The process tests' child program, built once per test under a file name of
# its own: a random suffix chosen once at configure time makes it unique to
# this build tree and longer than the 15 characters the kernel keeps as a
# short name. Finding and killing processes by name thus never touches
# anything but that test's children, even with suites running side by side.
if(NOT DEFINED CACHE{REELKIT_PROCTESTCHILD_SUFFIX})
    string(RANDOM LENGTH 10 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 suffix)
    set(REELKIT_PROCTESTCHILD_SUFFIX "${suffix}" CACHE INTERNAL "Suffix of the process tests' child programs")
endif()
set(child_name "rkchild_${short}_${REELKIT_PROCTESTCHILD_SUFFIX}")
add_executable(${TEST_TARGET}_child ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
set_target_properties(${TEST_TARGET}_child PROPERTIES OUTPUT_NAME ${child_name})
add_dependencies(${TEST_TARGET} ${TEST_TARGET}_child)
target_compile_definitions(${TEST_TARGET} PRIVATE
    PROCTESTCHILD_PATH="$<TARGET_FILE:${TEST_TARGET}_child>"
    PROCTESTCHILD_NAME="${child_name}")
