/* Preloaded into the window program by exit_time.sh: when the program starts SDL's game
 * controllers, VIRTUAL_PADS virtual pads are plugged in (SDL_JoystickAttachVirtual), as many
 * pads would be on a machine that has them. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>

int SDL_InitSubSystem(Uint32 flags)
{
    int (*next)(Uint32) = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    const int result = next(flags);
    const char* count = getenv("VIRTUAL_PADS");
    if (result != 0 || (flags & SDL_INIT_GAMECONTROLLER) == 0 || count == NULL) return result;
    for (int pad = 0; pad < atoi(count); ++pad) {
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
    }
    return result;
}
