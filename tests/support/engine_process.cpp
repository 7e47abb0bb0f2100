#include "support/engine_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>
#include <thread>

namespace quillorn::test {

EngineProcess::EngineProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(QUILLORN_ENGINE_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int in[2], out[2];
    // Close-on-exec: an engine started later must not inherit this one's
    // pipe ends, or this one would never see the end of its input.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execv(QUILLORN_ENGINE_PATH, argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toEngine_ = in[1];
    fromEngine_ = out[0];
    signal(SIGPIPE, SIG_IGN);
}

EngineProcess::~EngineProcess() {
    closeInput();
    if (waitExit(std::chrono::seconds(5)) == -1 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fromEngine_ >= 0) close(fromEngine_);
}

void EngineProcess::send(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(toEngine_, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void EngineProcess::closeInput() {
    if (toEngine_ >= 0) close(toEngine_);
    toEngine_ = -1;
}

std::optional<std::string> EngineProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::size_t eol = buffer_.find('\n');
        if (eol != std::string::npos) {
            std::string line = buffer_.substr(0, eol);
            buffer_.erase(0, eol + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd pfd{fromEngine_, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(fromEngine_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::vector<std::string> EngineProcess::readUntil(const std::string& prefix,
                                                  std::chrono::milliseconds timeout) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto line = readLine(left);
        if (!line) return lines;
        lines.push_back(*line);
        if (line->rfind(prefix, 0) == 0) return lines;
    }
}

int EngineProcess::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exited_) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

std::vector<std::string> ask(EngineProcess& engine, const std::string& command) {
    engine.sendLine(command);
    engine.sendLine("isready");
    auto lines = engine.readUntil("readyok");
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) lines.pop_back();
    return lines;
}

std::string perft(EngineProcess& engine, int depth) {
    // The count runs on the search thread, so an isready sent after it could
    // be answered first: the fence is sent once the count has answered.
    engine.sendLine("perft " + std::to_string(depth));
    const std::string answer = engine.readLine().value_or("<no line>");
    return ask(engine, "").empty() ? answer : "<more than one line>";
}

std::vector<std::string> searchFrom(EngineProcess& engine, const std::string& position,
                                    const std::string& go) {
    engine.sendLine("position " + position);
    engine.sendLine(go);
    return engine.readUntil("bestmove");
}

std::optional<std::uint64_t> lastInfoNumber(const std::vector<std::string>& lines,
                                            const std::string& field) {
    std::optional<std::uint64_t> number;
    const std::regex pattern(" " + field + " ([0-9]+)");
    for (const std::string& line : lines) {
        std::smatch m;
        if (line.starts_with("info depth") && std::regex_search(line, m, pattern)) {
            number = std::stoull(m[1]);
        }
    }
    return number;
}

}  // namespace quillorn::test
