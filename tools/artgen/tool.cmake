# artgen draws words in our block fonts into the .screen sources, and the logo
# intro's letters in its face into .glyph sources.
target_link_libraries(artgen PRIVATE assetc_core)
target_compile_definitions(artgen PRIVATE ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
