# The group's song: assets/song/*.score -> ${DATA_DIR}/groupsong.hsc, which the
# data blocks take. songc checks the layout and fails the build when it is wrong.
# A group folder with a song/ of its own replaces ours as a whole.
file(GLOB song_scores CONFIGURE_DEPENDS ${GROUP_DIR}/song/*.score)
if(NOT song_scores)
  file(GLOB song_scores CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/song/*.score)
endif()
add_custom_command(OUTPUT ${DATA_DIR}/groupsong.hsc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DATA_DIR}
  COMMAND songc ${DATA_DIR}/groupsong.hsc ${song_scores}
  COMMAND songc --check ${DATA_DIR}/groupsong.hsc
  DEPENDS songc ${song_scores}
  COMMENT "Compiling the song score")
add_custom_target(groupsong DEPENDS ${DATA_DIR}/groupsong.hsc)

# The song's rules, played on the emulated PC: `songc --lint` and the song's test.
add_library(song_rules STATIC ${CMAKE_CURRENT_LIST_DIR}/rules/song_rules.cpp)
target_link_libraries(song_rules PUBLIC replay pc_host)
target_link_libraries(songc PRIVATE song_rules)
