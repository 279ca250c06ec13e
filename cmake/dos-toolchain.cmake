# Real-mode DOS with the machine's own g++: -m16 gives 386 code that runs in real
# mode; everything is freestanding, linked by our own script into one near segment.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(SOLVERNAXIS_DOS ON)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

include(${CMAKE_CURRENT_LIST_DIR}/dos-flags.cmake)
set(CMAKE_C_FLAGS_INIT "${DOS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${DOS_FLAGS} -fno-use-cxa-atexit")
set(CMAKE_ASM_FLAGS_INIT "${DOS_ASM_FLAGS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
