// The handheld in a browser page: the canvas shows both screens, the page's keys and pointer are
// the buttons and the stylus, the browser's animation frames pace the passes to 60 a second, and a
// hidden page sleeps like the handheld in its HOME menu. The page never ends the run: the game
// does (SELECT). After every pass in which the game wrote to the SD folder, the folder is copied to
// the browser's storage.
#pragma once

#include <array>
#include <string>

#include "system/host.hpp"
#include "web/folder_watch.hpp"
#include "web/page_frame.hpp"
#include "web/page_input.hpp"
#include "web/pass_pacer.hpp"

namespace platform {

struct WebSettings {
    std::string sd_folder;      // the SD folder in the browser's file system
    bool storage_kept = false;  // the folder is backed by the browser's storage
};

class WebHost final : public Host {
public:
    explicit WebHost(WebSettings settings);

    bool keep_running() override;
    InputSample sample_input() override;
    void present(const Canvas& top, const Canvas& bottom) override;

    // After the game: the progress is kept once more.
    void finish() override { keep_progress(); }

private:
    // Copies the SD folder to the browser's storage when it changed since the last copy.
    void keep_progress();
    void wait_for_pass();

    WebSettings settings_;
    FolderWatch sd_watch_;
    PassPacer pacer_;
    PageInput input_;
    PageFrame frame_;
    std::array<PageEvent, 256> events_{};
    bool storage_failed_ = false;
};

}  // namespace platform
