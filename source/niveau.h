/* The two boards of a puzzle and the picture data. */
#ifndef NIVEAU_H
#define NIVEAU_H

#include <3ds.h>

/* The solution and the player's board: colour indices, row-major (row * 15 + column). */
extern u16 level_courant_top[225];
extern u16 level_courant_bottom[225];

/* 84 pictures of 15 x 15 colour indices: 0..80 the catalogue, 81 the question mark,
 * 82 the no-entry sign, 83 the padlock. Never written. */
extern const u16 level[84][225];

#endif
