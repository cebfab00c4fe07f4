#ifndef PALETTE_SIZE_H
#define PALETTE_SIZE_H

/* The colour chart's size in pixels (assets/palette/palette.png), for the game and its tools. */
#define PALETTE_WIDTH 550
#define PALETTE_HEIGHT 860

#endif
