# Our MIT notice. A group that makes these programs its own adds its copyright
# line beside ours; ours stays, in LICENSE and in the package's copyright file,
# as the license asks. A blanket rename of our name would rewrite that line too,
# so the line is known here only by the SHA-256 of its holder ("YEAR NAME"),
# which no rename touches.
#
#   include(cmake/notice.cmake) + check_our_notice(FILE...)  warns at configure time
#   cmake -DNOTICE_FILES="A;B" -P cmake/notice.cmake          fails (a test case)
set(OUR_NOTICE_SHA256 a722cb4b3c94bcfbe30747832c908ca9066ac0cd355d965ea6cc5d3c217f6802)

# The files of FILES without our copyright line, in MISSING_VAR.
function(files_without_our_notice missing_var)
  set(missing "")
  foreach(file ${ARGN})
    set(found OFF)
    if(EXISTS "${file}")
      file(STRINGS "${file}" lines)
      foreach(line IN LISTS lines)
        # "Copyright (c) 2026 NAME", "Copyright: 2026 NAME" or a continued
        # "           2026 NAME" of a Debian copyright file.
        if(NOT line MATCHES "[0-9][0-9][0-9][0-9]")
          continue()  # no year, no copyright line
        endif()
        string(REGEX MATCH "^[ \t]*(Copyright[ \t]*(\\([cC]\\)|:)?)?(.*)$" holder "${line}")
        string(STRIP "${CMAKE_MATCH_3}" holder)
        string(SHA256 sum "${holder}")
        if(sum STREQUAL OUR_NOTICE_SHA256)
          set(found ON)
          break()
        endif()
      endforeach()
    endif()
    if(NOT found)
      list(APPEND missing "${file}")
    endif()
  endforeach()
  set(${missing_var} "${missing}" PARENT_SCOPE)
endfunction()

set(notice_message "no longer carries the copyright line of the group that wrote these \
programs (the \"Copyright (c) 2026 ...\" line that `git log -p LICENSE` shows first). The \
MIT license asks that it stays: put it back, your own line beside it (docs/kit.md, \"Keep \
our notice beside yours\"). A blanket rename of our name rewrites it too.")

# The files that must carry it: the license and the package's copyright file.
function(our_notice_files var)
  set(${var} ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/release/package/copyright PARENT_SCOPE)
endfunction()

function(check_our_notice)
  files_without_our_notice(missing ${ARGN})
  foreach(file ${missing})
    message(WARNING "${file} ${notice_message}")
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  files_without_our_notice(missing ${NOTICE_FILES})
  foreach(file ${missing})
    message(SEND_ERROR "${file} ${notice_message}")
  endforeach()
  if(NOT missing)
    message(STATUS "our copyright line is in ${NOTICE_FILES}")
  endif()
endif()
