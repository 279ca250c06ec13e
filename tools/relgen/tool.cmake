# relgen stamps the release texts with the group file's facts (the build's own
# unless --group names another).
target_link_libraries(relgen PRIVATE assetc_core group_kit)
target_compile_definitions(relgen PRIVATE GROUP_FILE="${GROUP_DIR}/group.toml")
