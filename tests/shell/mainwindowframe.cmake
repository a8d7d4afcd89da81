# The frame's hit test and drag geometry and the window's size rule are pure
# functions, compiled into the suite.
target_sources(${TEST_TARGET} PRIVATE
    ${PROJECT_SOURCE_DIR}/platform/windowframe.cpp
    ${PROJECT_SOURCE_DIR}/shell/mainwindowsize.cpp)
