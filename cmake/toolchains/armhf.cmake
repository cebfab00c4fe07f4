# Debian armhf (ARMv7, hard float) with Debian's cross compiler and the multiarch libraries
# (make arm-check installs them). Programs built here, the build-time tools among them, run
# through qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
# The libraries' loader and libc are the multiarch ones in /lib: no -L for qemu, which would
# mix the cross package's loader with them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
# 64-bit file lengths and offsets on this 32-bit target too. -Wno-psabi: GCC's notes that an
# argument is passed as it is since GCC 7.1, which concerns only code mixed with older compilers'.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -Wno-psabi")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -Wno-psabi")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
