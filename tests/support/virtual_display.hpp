// A virtual X server (Xvfb) for window tests, on a display number it picks itself; DISPLAY and
// SDL_VIDEODRIVER point at it once it runs, and it goes with the test process.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class VirtualDisplay {
public:
    static constexpr const char* program = "/usr/bin/Xvfb";

    VirtualDisplay() = default;
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH.
    bool start(const char* screen = "1600x1600x24")
    {
        if (access(program, X_OK) != 0) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        server_ = fork();
        if (server_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with a test that crashes
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: the server would restart when a test's window closes, refusing the next test.
            execl(program, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (server_ < 0 || number.empty()) return false;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        return true;
    }
    void stop()
    {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

    // The DISPLAY value, ":N", once it runs.
    const std::string& name() const { return name_; }
    // The server's process, for what it costs (the benchmarks read its times).
    pid_t pid() const { return server_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

// A test suite whose tests share one virtual display; each test skips when Xvfb cannot start.
class VirtualDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_running_ = display_.start(); }
    static void TearDownTestSuite() { display_.stop(); }

    void SetUp() override
    {
        if (!display_running_) GTEST_SKIP() << "Xvfb (Debian package xvfb) is not installed or did not start";
    }

private:
    static inline VirtualDisplay display_;
    static inline bool display_running_ = false;
};
