/* System services the game uses: integer types, key masks, buttons and
 * touch screen, the application loop and the clock. Our own declarations,
 * implemented by the platform layer in platform/system. */
#ifndef TESSERAVOLTIX_3DS_H
#define TESSERAVOLTIX_3DS_H

#include <stdbool.h>
#include <stdint.h>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t s8;
typedef int16_t s16;
typedef int32_t s32;
typedef int64_t s64;

/* Key bits as hidKeysDown() and hidKeysHeld() report them. */
enum {
    KEY_A = 1u << 0,
    KEY_B = 1u << 1,
    KEY_SELECT = 1u << 2,
    KEY_START = 1u << 3,
    KEY_DRIGHT = 1u << 4,
    KEY_DLEFT = 1u << 5,
    KEY_DUP = 1u << 6,
    KEY_DDOWN = 1u << 7,
    KEY_R = 1u << 8,
    KEY_L = 1u << 9,
    KEY_X = 1u << 10,
    KEY_Y = 1u << 11,
    KEY_TOUCH = 1u << 20,
    KEY_CPAD_RIGHT = 1u << 28,
    KEY_CPAD_LEFT = 1u << 29,
    KEY_CPAD_UP = 1u << 30,
    KEY_CPAD_DOWN = 1u << 31,

    /* Either the D-pad or the Circle Pad. */
    KEY_RIGHT = KEY_DRIGHT | KEY_CPAD_RIGHT,
    KEY_LEFT = KEY_DLEFT | KEY_CPAD_LEFT,
    KEY_UP = KEY_DUP | KEY_CPAD_UP,
    KEY_DOWN = KEY_DDOWN | KEY_CPAD_DOWN
};

/* A point on the bottom screen, in its pixels (0..319, 0..239). */
typedef struct {
    u16 px;
    u16 py;
} touchPosition;

#ifdef __cplusplus
extern "C" {
#endif

/* Samples buttons and touch screen; the reads below return this sample
 * until the next call. */
void hidScanInput(void);
/* Keys held at the last sample. KEY_TOUCH is set while the stylus is down. */
u32 hidKeysHeld(void);
/* Keys held at the last sample and not at the one before. */
u32 hidKeysDown(void);
/* Touch point of the last sample; meaningful only while KEY_TOUCH is held. */
void hidTouchRead(touchPosition* pos);

/* True while the application may run one more frame; false when it must
 * close. Does not return while the application is suspended. */
bool aptMainLoop(void);

/* Milliseconds since 1 January 1900, 00:00. */
u64 osGetTime(void);

#ifdef __cplusplus
}
#endif

#endif
