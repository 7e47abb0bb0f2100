// Runs the real engine binary behind pipes for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillorn::test {

class EngineProcess {
  public:
    // Starts the engine binary with these command-line arguments.
    explicit EngineProcess(const std::vector<std::string>& args = {});
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    void send(const std::string& text);  // written as given; add "\n" yourself
    void sendLine(const std::string& line) { send(line + "\n"); }
    void closeInput();

    // The next output line, or nothing once the timeout passes or output ends.
    std::optional<std::string> readLine(
        std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Lines up to and including the first one starting with `prefix`.
    std::vector<std::string> readUntil(
        const std::string& prefix, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Exit status after the process ends (waits up to the timeout; -1 if it did not).
    int waitExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  private:
    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    std::string buffer_;
    bool exited_ = false;
    int status_ = -1;
};

// The lines the engine writes in answer to `command`, fenced by isready so
// that "no output" can be told apart from "slow output".
std::vector<std::string> ask(EngineProcess& engine, const std::string& command);
// The single line `perft depth` answers, or "<no line>" / "<more than one line>".
std::string perft(EngineProcess& engine, int depth);
// The lines of one search: "position " + position, then `go`, up to bestmove.
std::vector<std::string> searchFrom(EngineProcess& engine, const std::string& position,
                                    const std::string& go);
// The number after " field " in the last "info depth" line that has one.
std::optional<std::uint64_t> lastInfoNumber(const std::vector<std::string>& lines,
                                            const std::string& field);

}  // namespace quillorn::test
