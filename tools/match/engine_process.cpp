/*
 * Starts a child process, exchanges lines with it over its standard input and output, and sees to
 * it that the process ends. start keeps one end of each channel, with -1 standing for a closed
 * one; readLine gathers raw chunks in pending_ and hands out one line per call. terminate resets
 * this state and start calls it first, so an object can be started again.
 */
#include "tools/match/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace match {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

bool EngineProcess::start(const std::string& command) {
    terminate();
    // Close-on-exec ends: engines started by other match threads must not
    // inherit them, or a dead engine's output would never reach EOF. The
    // engine's input is a socket so that writing to a dead engine can fail
    // with an error instead of raising SIGPIPE.
    int in[2];
    int out[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // With exec the shell replaces itself by a plain command, so pid_ is the engine's own and the
    // SIGKILL in terminate reaches it.
    const std::string shellLine = "exec " + command;
    char shell[] = "/bin/sh";
    char flag[] = "-c";
    char* argv[] = {shell, flag, const_cast<char*>(shellLine.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, shell, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. If these stayed open here, the engine's exit would not show as
    // end of file.
    close(in[0]);
    close(out[1]);
    // This covers only starting the shell: an unknown command still returns true, and readLine
    // later reports Closed.
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        return false;
    }
    pid_ = pid;
    toEngine_ = in[1];
    fromEngine_ = out[0];
    pending_.clear();
    return true;
}

bool EngineProcess::send(std::string_view line) {
    if (toEngine_ < 0) return false;
    std::string text(line);
    text.push_back('\n');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::send(toEngine_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

ReadStatus EngineProcess::readLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
        // The buffer is searched first, so lines that came in one chunk are all delivered, even
        // past the deadline.
        const std::size_t eol = pending_.find('\n');
        if (eol != std::string::npos) {
            line.assign(pending_, 0, eol);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pending_.erase(0, eol + 1);
            return ReadStatus::Line;
        }
        if (fromEngine_ < 0) return ReadStatus::Closed;
        // Taken anew from the fixed deadline, so partial lines and signals do not prolong the
        // wait. Rounding up keeps 0.4 ms from counting as 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return ReadStatus::Timeout;
        pollfd p{fromEngine_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return ReadStatus::Timeout;
        char chunk[4096];
        const ssize_t n = ready < 0 ? -1 : read(fromEngine_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closeFd(fromEngine_);
            return ReadStatus::Closed;
        }
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
}

void EngineProcess::terminate() {
    if (pid_ <= 0) return;
    send("quit");
    closeFd(toEngine_);
    bool exited = false;
    // Allows about half a second, 50 times 10 ms.
    for (int i = 0; i < 50 && !exited; ++i) {
        exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exited) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    closeFd(fromEngine_);
    pid_ = -1;
    pending_.clear();
}

}  // namespace match
