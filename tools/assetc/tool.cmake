# assetc's work lies in a library so the asset tests and artgen can call it.
find_package(PNG REQUIRED)
file(GLOB assetc_core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/core/*.cpp)
add_library(assetc_core STATIC ${assetc_core_sources})
target_link_libraries(assetc_core PUBLIC asset_tables base group_kit PNG::PNG)
target_compile_definitions(assetc_core PRIVATE GROUP_DIR="${GROUP_DIR}" ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
target_link_libraries(assetc PRIVATE assetc_core)
# The release's VERSION, which lint holds the art's "vD.DD" to.
target_compile_definitions(assetc_core PRIVATE RELEASE_DIR="${CMAKE_SOURCE_DIR}/release")
