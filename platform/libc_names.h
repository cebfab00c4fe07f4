/* Forced in front of the game module's files and of the tests that read its globals.
 * With glibc, <stdlib.h> declares the POSIX function select(), which the handheld's C library
 * does not give C++ programs; the game's global `select` (the menu cursor's cell) would clash
 * with it. The C headers are read first, then the game's name is given another symbol. */
#ifndef TESSERAVOLTIX_LIBC_NAMES_H
#define TESSERAVOLTIX_LIBC_NAMES_H

#include <stdlib.h>
#include <sys/select.h>

#define select tesseravoltix_select

#endif
