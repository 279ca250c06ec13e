# artgen writes the first drafts of the .screen and .glyph sources from code.
target_link_libraries(artgen PRIVATE assetc_core)
