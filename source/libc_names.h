/* Names the game shares with a C library.
 * The menu cursor's cell is called `select`, and so is a POSIX function that some C libraries
 * declare from their standard headers (glibc always, newlib in its GNU mode). variables.h reads
 * this header first: it reads those C headers, and then gives the game's name a symbol of its
 * own, so that the game's code keeps its name with every C library. */
#ifndef LIBC_NAMES_H
#define LIBC_NAMES_H

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#if defined(__has_include)
#if __has_include(<sys/select.h>)
#include <sys/select.h>
#endif
#endif

#define select tesseravoltix_select

#endif
