// The real program (or any command) as a child process: arguments, extra environment, its
// standard output and error caught in files, and how it ended.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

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
    // Waits for the end and reads what the child wrote.
    ProcessEnd wait();
    // What the child has written to its standard error so far.
    std::string err_so_far() const;

private:
    ScratchFolder output_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

// Starts the command and waits for its end.
ProcessEnd run_process(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});

}  // namespace testing_support
