/* The game's file calls as the SD folder answers them (system/sdmc.cpp): the prototypes that
 * platform/game_shim.h renames fopen, fread, ... to, and that the SD folder defines. One
 * declaration for both, so that a mismatch cannot link silently (C linkage checks no types). */
#ifndef TESSERAVOLTIX_GAME_FILES_H
#define TESSERAVOLTIX_GAME_FILES_H

#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif
FILE* sdmc_fopen(const char* path, const char* mode);
size_t sdmc_fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t sdmc_fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int sdmc_fclose(FILE* stream);
int sdmc_rename(const char* from, const char* to);
int sdmc_remove(const char* path);
#ifdef __cplusplus
}
#endif

#endif
