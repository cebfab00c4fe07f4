/* The boards and the picture data; the pictures are drawn in assets/pictures and compiled into
 * level_data.inc at build time. */
#include "niveau.h"

u16 level_courant_top[225];
u16 level_courant_bottom[225];

const u16 level[84][225] = {
#include "level_data.inc"
};
