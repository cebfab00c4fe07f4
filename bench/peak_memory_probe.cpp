// peak_memory_probe PROGRAM [ARGUMENT...]: runs the program, its output thrown away, and prints
// "EXIT_STATUS PEAK_KIB SECONDS". A child's ru_maxrss also counts the memory of the process it
// was forked from, so the benchmarks start their runs from this small process, not from themselves.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double now_in_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

[[noreturn]] void exec_quietly(char* const* argv)
{
    const int null_device = open("/dev/null", O_WRONLY);
    if (null_device >= 0) {
        dup2(null_device, STDOUT_FILENO);
        dup2(null_device, STDERR_FILENO);
    }
    execv(argv[0], argv);
    _exit(127);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: peak_memory_probe PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const double started = now_in_seconds();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) exec_quietly(argv + 1);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return 1;
    const double seconds = now_in_seconds() - started;
    std::printf("%d %ld %.9f\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss, seconds);
    return 0;
}
