# The group folder: group.toml and whatever the group brings of its own (screens/,
# glyphs/, song/, texts/, release/) in place of ours; group/README.md tells the
# format. `make GROUP=path` or `cmake -DGROUP_DIR=path` builds another group.
#
# The host build runs groupc on it (tools/group) into GENERATED_DIR; the DOS and
# web builds take the host build's files, so all three carry the same group.
set(GROUP_DIR "${CMAKE_SOURCE_DIR}/group" CACHE PATH "the group folder (group.toml and the group's own art)")
get_filename_component(GROUP_DIR "${GROUP_DIR}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
get_filename_component(our_group "${CMAKE_SOURCE_DIR}/group" ABSOLUTE)
if(GROUP_DIR STREQUAL our_group)
  set(GROUP_IS_OURS ON)
else()
  set(GROUP_IS_OURS OFF)
endif()
if(NOT EXISTS "${GROUP_DIR}/group.toml")
  message(FATAL_ERROR "GROUP_DIR ${GROUP_DIR} holds no group.toml")
endif()

if(SOLVERNAXIS_DOS OR SOLVERNAXIS_WEB)
  set(GENERATED_DIR "${HOST_BUILD_DIR}/generated")
  # The headers are there before this build starts, so every unit may see them
  # (the probes and the benchmark's objects among them).
  include_directories(${GENERATED_DIR})
  # The web pages' titles: the group's name, as the host build's groupc wrote it.
  if(SOLVERNAXIS_WEB)
    include(${GENERATED_DIR}/group.cmake)
  endif()
else()
  set(GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
endif()

# Everything that includes group_facts.h links this; in the host build it waits
# for groupc (tools/group adds the dependency).
add_library(group_facts INTERFACE)
target_include_directories(group_facts INTERFACE ${GENERATED_DIR})
