# The DOS compiler's flags, for the DOS build (dos-toolchain.cmake) and for the
# host build's tests that assemble the start-up stub on their own.
set(DOS_FLAGS "-DSOLVERNAXIS_DOS -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables -nostdlib -Os -fno-threadsafe-statics -fno-stack-protector -fno-builtin -mpreferred-stack-boundary=2 -fno-jump-tables -ffunction-sections -fdata-sections -Wall -Wno-unused-parameter")
set(DOS_ASM_FLAGS "-m16 -march=i386")
