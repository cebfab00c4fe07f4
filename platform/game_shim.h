/* Forced in front of every file of the game module, and only there.
 * On the handheld, the system's start-up code starts the services, calls the game's main() and
 * stops the services when it returns, and the C library sends files to the SD card. Here the
 * game's main becomes tesseravoltix_game_main, called by our own entry point
 * (platform/program/entry.cpp), and the game's file calls go through the SD folder
 * (platform/system/sdmc.cpp); the game's sources stay as they would be on the device. */
#ifndef TESSERAVOLTIX_GAME_SHIM_H
#define TESSERAVOLTIX_GAME_SHIM_H

#include "system/game_files.h"

#define main tesseravoltix_game_main
#define fopen sdmc_fopen
#define fread sdmc_fread
#define fwrite sdmc_fwrite
#define fclose sdmc_fclose
#define rename sdmc_rename
#define remove sdmc_remove

#endif
