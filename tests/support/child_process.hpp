// The real program (or any command) as a child process: arguments, extra environment, its
// standard output and error caught in files, and how it ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "patience.hpp"
#include "scratch_folder.hpp"

namespace testing_support {

struct ProcessEnd {
    int exit_status = -1;  // when it exited by itself
    int signal = 0;        // when a signal ended it
    std::string out;
    std::string err;
};

// Whether the file is an ELF executable for an ARM processor (32- or 64-bit).
bool is_arm_executable(const std::filesystem::path& program);
// The words of TESSERAVOLTIX_ARM_EMULATOR (say "qemu-arm -cpu arm11mpcore"); none when unset.
// Where a machine cannot run ARM programs itself (no binfmt handler), this is how the suite,
// built for ARM and run under the emulator, starts the program it tests.
std::vector<std::string> emulator_command();
// `command` as it is started: behind the emulator's words when command[0] is an ARM executable
// and an emulator is named, as it stands otherwise.
std::vector<std::string> command_to_start(const std::vector<std::string>& command);

class ChildProcess {
public:
    // Starts `command` (command[0] is the program's path; an ARM program goes through the
    // emulator, see command_to_start); `environment` entries "NAME=VALUE" are added to this
    // process's own. Throws when it cannot start.
    explicit ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});
    // A child still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    void kill(int signal);
    // Waits for the end and reads what the child wrote. A child that has not ended within
    // `bound` (stretched for this machine, testing_support::patience) is killed, and wait throws
    // saying so, with the command and what the child wrote to its standard error.
    ProcessEnd wait(std::chrono::milliseconds bound = std::chrono::minutes(2));
    // Waits for the child to stop (SIGSTOP, a stop signal it raised itself): true once it has
    // stopped, false when it ended instead; throws, as wait does, when neither came within `bound`.
    bool wait_stopped(std::chrono::milliseconds bound = std::chrono::minutes(1));
    // What the child has written to its standard error so far.
    std::string err_so_far() const;

private:
    [[noreturn]] void gave_up(const std::string& waiting_for, std::chrono::milliseconds waited);

    ScratchFolder output_;
    std::string command_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

// Starts the command and waits for its end (as ChildProcess::wait, within `bound`).
ProcessEnd run_process(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
                       std::chrono::milliseconds bound = std::chrono::minutes(2));

}  // namespace testing_support
