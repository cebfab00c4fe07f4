// Starting peak_memory_probe with the program and reading back its report.
#include "child_process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {
namespace {

// Made before the fork, so the child only wires its output and execs.
std::vector<char*> argument_vector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so that vector must stay alive and unchanged
    // until execv has run; execv finds the end of the list by the closing null.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

ChildRun parse_report(const std::string& report) {
    ChildRun run;
    // An empty report makes sscanf return EOF, not 3, so a probe that could not be exec'd ends up
    // here as an exception.
    if (std::sscanf(report.c_str(), "%d %ld %lf", &run.exit_status, &run.peak_memory_kib, &run.seconds) != 3)
        throw std::runtime_error("peak_memory_probe gave no report: '" + report + "'");
    return run;
}

std::string read_all(int fd) {
    std::string text;
    char chunk[256];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

ChildRun run_child(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{PEAK_MEMORY_PROBE, program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = argument_vector(words);
    int report_pipe[2];
    if (pipe(report_pipe) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t probe = fork();
    if (probe < 0) throw std::runtime_error("cannot fork");
    if (probe == 0) {
        dup2(report_pipe[1], STDOUT_FILENO);
        close(report_pipe[0]);
        close(report_pipe[1]);
        execv(argv[0], argv.data());
        // _exit leaves the stdio buffers and exit handlers copied from the parent untouched.
        _exit(127);
    }
    // While the parent held its own write end open, read would never see end of file and read_all
    // would hang.
    close(report_pipe[1]);
    const std::string report = read_all(report_pipe[0]);
    close(report_pipe[0]);
    int status = 0;
    // Reaped after the pipe is drained, so the probe cannot block on a full pipe while the parent
    // waits.
    waitpid(probe, &status, 0);
    return parse_report(report);
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tesseravoltix-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
