// The program's main.
#include <csignal>
#include <iostream>
#include <span>

#include "program/host_kinds.hpp"
#include "program/start_up.hpp"

// The game module's main, renamed by platform/game_shim.h.
int tesseravoltix_game_main();

// The game's embedded pixel font (assets/), which the window also writes its help with.
extern "C" const unsigned char MiniSet2_ttf[];
extern "C" const unsigned int MiniSet2_ttf_size;

// This plays the handheld's start-up code: it reads the options, sets up the SD folder, the clock
// and the host (window or headless), calls the game's main, and stops the services after it returns.
int main(int argc, char** argv)
{
    // Standard error may be a pipe whose reader has gone (`... 2>&1 | head -c1`): a message that
    // cannot be written is lost, and the run plays on to its end, its recording written.
    std::signal(SIGPIPE, SIG_IGN);
    const std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
    const std::span<const unsigned char> font(MiniSet2_ttf, MiniSet2_ttf_size);
    return platform::start_handheld(arguments, tesseravoltix_game_main, TESSERAVOLTIX_VERSION, std::cout, std::cerr,
                                    platform::host_kinds(), font);
}
