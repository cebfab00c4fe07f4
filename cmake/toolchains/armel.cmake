# Debian armel (ARMv5 and later, soft-float calls) with Debian's cross compiler, built for the
# handheld's own processor, an ARM11 MPCore (arm1176jzf-s code with VFP, ARM state). Its FreeType
# and libpng come unpacked into TESSERAVOLTIX_ARMEL_SYSROOT (tools/arm/armel-sysroot.sh); the C
# and C++ libraries are the cross compiler's, in /usr/arm-linux-gnueabi, which is what qemu's
# -L names. Programs built here, the build-time tools among them, run on qemu's ARM11 MPCore.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSERAVOLTIX_ARMEL_SYSROOT)
if(NOT TESSERAVOLTIX_ARMEL_SYSROOT)
  message(FATAL_ERROR "armel.cmake: give -DTESSERAVOLTIX_ARMEL_SYSROOT=FOLDER (made by tools/arm/armel-sysroot.sh)")
endif()
set(armel_libraries ${TESSERAVOLTIX_ARMEL_SYSROOT}/usr/lib/arm-linux-gnueabi
                    ${TESSERAVOLTIX_ARMEL_SYSROOT}/lib/arm-linux-gnueabi)

set(handheld_processor "-mcpu=arm1176jzf-s -mfpu=vfp -mfloat-abi=softfp -marm")
# 64-bit file lengths and offsets on this 32-bit target too; -Wno-psabi as in armhf.cmake.
set(CMAKE_C_FLAGS_INIT "${handheld_processor} -D_FILE_OFFSET_BITS=64 -Wno-psabi")
set(CMAKE_CXX_FLAGS_INIT "${handheld_processor} -D_FILE_OFFSET_BITS=64 -Wno-psabi")
# The libraries' own needs (libpng16, zlib, brotli) are found at link time and at run time there.
list(JOIN armel_libraries ":" armel_library_path)
# DT_RPATH rather than DT_RUNPATH: it is searched for the libraries' own needs too. -L as well:
# some pkg-config files (libdeflate's) name /usr/lib, not the multiarch folder.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-L${TESSERAVOLTIX_ARMEL_SYSROOT}/usr/lib/arm-linux-gnueabi -Wl,-rpath-link,${armel_library_path} -Wl,--disable-new-dtags")
set(CMAKE_BUILD_RPATH ${armel_libraries})

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm11mpcore -L /usr/arm-linux-gnueabi)
set(ENV{PKG_CONFIG_LIBDIR} ${TESSERAVOLTIX_ARMEL_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TESSERAVOLTIX_ARMEL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
