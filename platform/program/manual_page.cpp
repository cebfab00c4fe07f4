// Writes the program's manual page (troff) from the same option and setting rows as --help, at
// build time: `manual_page VERSION > TESSERAVOLTIX_2DS.6`.
#include <iostream>
#include <string>
#include <string_view>

#include "host/options.hpp"
#include "program/host_kinds.hpp"
#ifdef TESSERAVOLTIX_WINDOW
#include "window/core/settings_file.hpp"
#endif

namespace {

// Raw strings hand their backslashes to troff untouched, so \- reaches it as an escape for a minus
// sign. Each piece opens with its request at once and ends in a newline, because troff knows a
// request only at the start of a line.
constexpr std::string_view description = R"(.SH DESCRIPTION
81 pixel pictures of 15 by 15 cells: opening one shuffles its columns, and the
player drags them back with the mouse on the bottom (touch) screen until the
picture is whole again. Solving pictures opens further menu pages.
Both screens show in one window; SELECT (Backspace or Escape) quits.
.PP
.B TESSERAVOLTIX_2DS \-\-help
also lists the input script's form and the window's keys.
)";

// Opens the FILES section that window_files() continues with bare .TP entries, so this text has to
// be printed before them.
constexpr std::string_view progress_files = R"(.SH FILES
.TP
.I ~/.local/share/tesseravoltix/sdmc/TESSERAVOLTIX_2DS.sav
progress (under
.B $XDG_DATA_HOME
when set)
)";

constexpr std::string_view exit_status = R"(.SH EXIT STATUS
0 when the game ends, 1 on a failure such as a frame that cannot be written,
2 on a usage error (options, input script, SD folder, no display).
)";

#ifdef TESSERAVOLTIX_WINDOW
// The config folder's files, settings.ini with each of its settings.
std::string window_files()
{
    std::string text = R"(.TP
.I ~/.config/tesseravoltix/keys.ini
the keys of each handheld button (under
.B $XDG_CONFIG_HOME
when set)
.TP
.I ~/.config/tesseravoltix/settings.ini
the window's settings, kept from one run to the next; the game writes it when one
changes in the window, and the start options win over it for one run:
)";
    for (const platform::SettingRow& setting : platform::setting_rows()) {
        // .RS and .RE indent each setting beneath the settings.ini entry. Name and comment go in
        // unescaped, so neither may hold a backslash meant literally, nor a line starting with a
        // dot or an apostrophe.
        text += ".RS\n.TP\n.B " + std::string(setting.name) + "\n" + std::string(setting.comment) + "\n.RE\n";
    }
    return text;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    const std::string version = argc > 1 ? argv[1] : "";
    // The .TH arguments are title, section 6 (games), an empty date, source and manual name;
    // version 1.2 gives the source "TESSERAVOLTIX 1.2". In these ordinary literals a troff
    // backslash is doubled.
    std::cout << ".TH TESSERAVOLTIX_2DS 6 \"\" \"TESSERAVOLTIX " << version << "\" \"Games\"\n"
              << ".SH NAME\nTESSERAVOLTIX_2DS \\- picture-restoring puzzle game for a two-screen handheld\n"
              << ".SH SYNOPSIS\n.B TESSERAVOLTIX_2DS\n.RI [ options ]\n"
              << description << ".SH OPTIONS\n"
              << platform::options_manual(platform::common_option_rows());
    // These rows carry on the OPTIONS section begun above, so a build without the window lists no
    // window options.
    for (const platform::HostKind* kind : platform::host_kinds())
        std::cout << platform::options_manual(kind->options());
    std::cout << progress_files;
#ifdef TESSERAVOLTIX_WINDOW
    std::cout << window_files();
#endif
    std::cout << exit_status;
    return 0;
}
