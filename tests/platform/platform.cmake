# The platform layer is internal: this test compiles its own copies.
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/platform/dynamicmodule.cpp
    ${PROJECT_SOURCE_DIR}/platform/executablepath.cpp
    ${PROJECT_SOURCE_DIR}/platform/memorystatus.cpp
    ${PROJECT_SOURCE_DIR}/platform/toolname.cpp
    ${PROJECT_SOURCE_DIR}/platform/windowsversion.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE ${CMAKE_DL_LIBS})
add_library(fakertwq MODULE ${CMAKE_CURRENT_LIST_DIR}/modules/fakertwq.cpp)
add_dependencies(${TEST_TARGET} fakertwq)
target_compile_definitions(${TEST_TARGET} PRIVATE FAKE_RTWQ_MODULE="$<TARGET_FILE:fakertwq>")
