// Child processes through posix_spawn, their output redirected to files in a folder of their own;
// an ARM program through the emulator that TESSERAVOLTIX_ARM_EMULATOR names, where one is named.
#include "child_process.hpp"

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

// POSIX leaves the declaration of this variable to the program. It stands outside the namespace so
// that it names the C library's own variable.
extern char** environ;

namespace testing_support {
namespace {

// A file that is missing or cannot be opened reads as an empty string.
std::string file_text(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The result points into the given strings, so they must outlive it and stay unchanged while it is
// in use. The closing null pointer is how posix_spawnp finds the end of argv and envp.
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

// The lower bound matters because poll takes a negative timeout as "wait for ever": a moment
// already past gives 0. The upper bound keeps the value within an int; with two minutes left this
// gives 60000, and the loop in wait() simply comes round again.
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
    // The result is not looked at: whether the process ended, the time ran out or a signal
    // interrupted, the caller asks waitpid again.
    poll(&ended, 1, milliseconds_until(until));
    close(fd);
}

// Only the first '=' counts, so "A=b=c" has the name "A"; an entry without one is its own name.
std::string_view name_of(std::string_view variable) { return variable.substr(0, variable.find('=')); }

// `given` and then this process's variables, each name once, its first value kept: the same for
// a reader that takes the first of two (the C library) as for one that takes the last (qemu's
// user-mode emulator).
std::vector<std::string> with_this_environment(const std::vector<std::string>& given)
{
    // The given entries go in first, which is what lets them win over this process's own in the
    // loop below.
    std::vector<std::string> all = given;
    for (char** entry = environ; *entry != nullptr; ++entry) all.emplace_back(*entry);
    std::vector<std::string> variables;
    for (const auto& variable : all) {
        const auto same_name = [&](const std::string& kept) { return name_of(kept) == name_of(variable); };
        if (std::none_of(variables.begin(), variables.end(), same_name)) variables.push_back(variable);
    }
    return variables;
}

}  // namespace

bool is_arm_executable(const std::filesystem::path& program)
{
    // e_ident, e_type and e_machine: the same offsets in 32- and 64-bit ELF files.
    std::array<unsigned char, 20> header{};
    std::ifstream in(program, std::ios::binary);
    // A missing file, or one shorter than 20 bytes, fails this read and counts as not ARM.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    if (std::memcmp(header.data(), ELFMAG, SELFMAG) != 0) return false;
    const bool little_endian = header[EI_DATA] == ELFDATA2LSB;
    // e_machine is the two bytes at offset 18, in the file's own byte order. EM_ARM is 40: bytes
    // 28 00 (hex) in a little-endian file, 00 28 in a big-endian one, and both give 40 here.
    const unsigned machine = little_endian ? header[18] | header[19] << 8 : header[18] << 8 | header[19];
    return machine == EM_ARM || machine == EM_AARCH64;
}

std::vector<std::string> emulator_command()
{
    const char* named = std::getenv("TESSERAVOLTIX_ARM_EMULATOR");
    std::vector<std::string> words;
    std::istringstream line(named == nullptr ? "" : named);
    // Extraction skips runs of blanks, so a value of blanks only yields no words, the same as an
    // unset variable.
    for (std::string word; line >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> command_to_start(const std::vector<std::string>& command)
{
    const std::vector<std::string> emulator = emulator_command();
    // The emptiness test must come before command[0] is read, and the program file is opened only
    // when an emulator is named.
    if (command.empty() || emulator.empty() || !is_arm_executable(command[0])) return command;
    std::vector<std::string> started = emulator;
    started.insert(started.end(), command.begin(), command.end());
    return started;
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    std::vector<std::string> arguments = command_to_start(command);
    std::vector<std::string> variables = with_this_environment(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end-of-file at once instead of sharing the test's own standard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (output_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (output_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Messages show the command as the caller gave it, without the emulator's words.
    command_ = command_line(command);
    const auto argv = pointers_to(arguments);
    const auto envp = pointers_to(variables);
    // The error number comes back as the result, not through errno. When the constructor throws
    // below, the destructor does not run, so nobody signals or waits for a pid that was never set.
    const int error = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
}

// Killing is not enough: the waitpid collects the child, which would otherwise stay behind as a
// zombie. Once waited_ is set the pid has been given back to the system and may belong to another
// process, so it is left alone.
ChildProcess::~ChildProcess()
{
    if (waited_) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
}

bool ChildProcess::running()
{
    if (waited_) return false;
    // With WNOHANG this gives 0 while the child runs. If it finds the end it also collects the
    // child, which can happen only once, so the status is kept in status_ for a later wait().
    const pid_t ended = waitpid(pid_, &status_, WNOHANG);
    if (ended == pid_) waited_ = true;
    return !waited_;
}

void ChildProcess::kill(int signal)
{
    // A collected child's pid may have been reused, so no signal is sent after that.
    if (!waited_) ::kill(pid_, signal);
}

void ChildProcess::gave_up(const std::string& waiting_for, std::chrono::milliseconds waited)
{
    // The child is killed and collected before its standard error is read, so the message holds
    // all it wrote. Setting waited_ leaves the destructor nothing to do.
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
        // The child is asked about before the clock, so one that ended just at the deadline still
        // counts as ended. When running() or wait_stopped() has already seen the end, the loop is
        // skipped and the stored status used.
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
    // One of the two applies and the other field keeps its default: a child ended by SIGKILL has
    // signal 9 and exit_status -1.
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
        // A local status, so that a mere stop does not overwrite status_, which is kept for how
        // the child ended.
        int status = 0;
        const pid_t changed = waitpid(pid_, &status, WUNTRACED | WNOHANG);
        if (changed == pid_ && WIFSTOPPED(status)) return true;
        // A change that is not a stop is the end, and this call has collected it; the status is
        // saved so that wait() can still report it.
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
