# The crash layer's pure parts, compiled into the suite (the library keeps
# them hidden).
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/platform/fixedtext.cpp
    ${PROJECT_SOURCE_DIR}/platform/processmaps.cpp
    ${PROJECT_SOURCE_DIR}/platform/framewalk.cpp
    ${PROJECT_SOURCE_DIR}/platform/cpuinfo.cpp
    ${PROJECT_SOURCE_DIR}/platform/memorystatus.cpp
    ${PROJECT_SOURCE_DIR}/foundation/logline.cpp
    ${PROJECT_SOURCE_DIR}/shell/crashreport.cpp
    ${PROJECT_SOURCE_DIR}/shell/machinedescription.cpp)
