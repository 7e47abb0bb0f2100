// A chess engine running as a child process, spoken to line by line through
// two pipes. Reads wait on a monotonic deadline so a silent engine cannot
// hang the match.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace match {

using Clock = std::chrono::steady_clock;

enum class ReadStatus { Line, Timeout, Closed };

class EngineProcess {
  public:
    EngineProcess() = default;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    ~EngineProcess() { terminate(); }

    // Runs `command` through /bin/sh; the engine's stderr is discarded.
    bool start(const std::string& command);
    bool running() const { return pid_ > 0; }
    // False when the engine has closed its input.
    bool send(std::string_view line);
    ReadStatus readLine(std::string& line, Clock::time_point deadline);
    // Asks politely with `quit`, then kills the process if it lingers.
    void terminate();

  private:
    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    std::string pending_;
};

}  // namespace match
