/*
 * Runs the ofxdef tool as a child process with the given arguments and collects its standard
 * output and error through two pipes. The parent polls both pipes until each one closes or the
 * deadline passes, and kills the child with SIGKILL on timeout. It then reaps the child and
 * records its exit status or the signal that ended it. Outside sanitized builds the child's
 * address space is capped at 1 GiB.
 */
#include "OfxdefRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Reads what is there from `fd` into `into`; false once the pipe is closed.
bool drain(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
        into.append(buffer, static_cast<std::size_t>(count));
        return true;
    }
    // EINTR and EAGAIN keep the pipe open; end of file or any other read error closes it.
    return count < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

OfxdefRun runOfxdef(const std::vector<std::string>& arguments, int seconds) {
    OfxdefRun run;
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        run.err = "cannot make pipes";
        return run;
    }
    std::vector<std::string> words = {kOfxdefTool};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // If fork fails, child is negative, so the loop and waitpid are skipped and the run keeps its
    // defaults.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        if (!kSanitizedBuild) {
            const rlimit memory{1ul << 30, 1ul << 30};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && child > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A negative fd makes poll ignore that entry from then on.
            if (fds[i].fd >= 0 && fds[i].revents != 0 && !drain(fds[i].fd, *sinks[i])) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    ::close(out[0]);
    ::close(err[0]);

    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.signal = WTERMSIG(status);
        }
    }
    return run;
}
