/* Forced in front of every file of the game module, and only there.
 * On the handheld, the system's start-up code starts the services, calls the game's main() and
 * stops the services when it returns, and the C library sends files to the SD card. Here the
 * game's main becomes tesseravoltix_game_main, called by our own entry point
 * (platform/host/entry.cpp), and the game's file calls go through the SD folder
 * (platform/system/sdmc.cpp); the game's sources stay as they would be on the device. */
#ifndef TESSERAVOLTIX_GAME_SHIM_H
#define TESSERAVOLTIX_GAME_SHIM_H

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

#define main tesseravoltix_game_main
#define fopen sdmc_fopen
#define fread sdmc_fread
#define fwrite sdmc_fwrite
#define fclose sdmc_fclose
#define rename sdmc_rename
#define remove sdmc_remove

#endif
