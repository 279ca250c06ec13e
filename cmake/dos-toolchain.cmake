# Real-mode DOS with the machine's own g++: -m16 gives 386 code that runs in real
# mode; everything is freestanding, linked by our own script into one near segment.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(SOLVERNAXIS_DOS ON)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(DOS_FLAGS "-DSOLVERNAXIS_DOS -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables -nostdlib -Os -fno-threadsafe-statics -fno-stack-protector -fno-builtin -mpreferred-stack-boundary=2 -fno-jump-tables -ffunction-sections -fdata-sections -Wall -Wno-unused-parameter")
set(CMAKE_C_FLAGS_INIT "${DOS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${DOS_FLAGS} -fno-use-cxa-atexit")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
