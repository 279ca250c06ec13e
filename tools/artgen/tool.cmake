# artgen draws words in the block fonts of our art into the .screen sources.
target_link_libraries(artgen PRIVATE assetc_core)
target_compile_definitions(artgen PRIVATE ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
