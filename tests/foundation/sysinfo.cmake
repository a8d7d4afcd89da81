target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/foundation/hardwareaddress.cpp
    ${PROJECT_SOURCE_DIR}/foundation/graphiccards.cpp
    ${PROJECT_SOURCE_DIR}/platform/displayadapters.cpp)
