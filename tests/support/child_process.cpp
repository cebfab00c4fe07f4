// Child processes through posix_spawn, their output redirected to files in a folder of their own.
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

std::string file_text(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<char*> pointers_to(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string command_line(const std::vector<std::string>& command)
{
    std::string line;
    for (const auto& word : command) line += (line.empty() ? "" : " ") + word;
    return line;
}

using Clock = std::chrono::steady_clock;

int milliseconds_until(Clock::time_point moment)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Blocks until the process `pid` ends or the moment passes (its pidfd becomes readable when it
// ends); without pidfds, a nap of a millisecond.
void await_end(pid_t pid, Clock::time_point until)
{
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    pollfd ended{fd, POLLIN, 0};
    poll(&ended, 1, milliseconds_until(until));
    close(fd);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);  // ours come first

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (output_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (output_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    command_ = command_line(command);
    const auto argv = pointers_to(arguments);
    const auto envp = pointers_to(variables);
    const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess()
{
    if (waited_) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
}

bool ChildProcess::running()
{
    if (waited_) return false;
    const pid_t ended = waitpid(pid_, &status_, WNOHANG);
    if (ended == pid_) waited_ = true;
    return !waited_;
}

void ChildProcess::kill(int signal)
{
    if (!waited_) ::kill(pid_, signal);
}

void ChildProcess::gave_up(const std::string& waiting_for, std::chrono::milliseconds waited)
{
    kill(SIGKILL);
    waitpid(pid_, &status_, 0);
    waited_ = true;
    throw std::runtime_error("waited " + seconds_text(waited) + " for " + waiting_for + " of " + command_ +
                             "; killed it. Its standard error:\n" + err_so_far());
}

ProcessEnd ChildProcess::wait(std::chrono::milliseconds bound)
{
    const auto patient = patience(bound);
    const auto give_up = Clock::now() + patient;
    while (!waited_) {
        const pid_t ended = waitpid(pid_, &status_, WNOHANG);
        if (ended == pid_) {
            waited_ = true;
        } else if (ended < 0 && errno != EINTR) {
            throw std::runtime_error("waitpid failed for " + command_);
        } else if (Clock::now() >= give_up) {
            gave_up("the end", patient);
        } else {
            await_end(pid_, give_up);
        }
    }
    ProcessEnd end;
    if (WIFEXITED(status_)) end.exit_status = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) end.signal = WTERMSIG(status_);
    end.out = file_text(output_ / "out");
    end.err = file_text(output_ / "err");
    return end;
}

bool ChildProcess::wait_stopped(std::chrono::milliseconds bound)
{
    const auto patient = patience(bound);
    const auto give_up = Clock::now() + patient;
    while (!waited_) {
        int status = 0;
        const pid_t changed = waitpid(pid_, &status, WUNTRACED | WNOHANG);
        if (changed == pid_ && WIFSTOPPED(status)) return true;
        if (changed == pid_) {
            status_ = status;
            waited_ = true;
        } else if (changed < 0 && errno != EINTR) {
            throw std::runtime_error("waitpid failed for " + command_);
        } else if (Clock::now() >= give_up) {
            gave_up("a stop", patient);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a stop wakes no pidfd
        }
    }
    return false;
}

std::string ChildProcess::err_so_far() const { return file_text(output_ / "err"); }

ProcessEnd run_process(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                       std::chrono::milliseconds bound)
{
    ChildProcess child(command, environment);
    return child.wait(bound);
}

}  // namespace testing_support
