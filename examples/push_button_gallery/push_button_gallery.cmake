# The sheet-filling function is internal to the library; the gallery builds
# its own copy to show pages under the library style sheet.
target_sources(${EXAMPLE_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/resources/stylesheetplaceholders.cpp)
