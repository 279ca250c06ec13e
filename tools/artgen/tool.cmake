# artgen draws words in our block fonts into the .screen sources, and the logo
# intro's letters in its face into .glyph sources.
target_link_libraries(artgen PRIVATE assetc_core)
