// Everything a match run is told on its command line.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/match/stats.h"

namespace match {

enum class Protocol { Uci, Xboard };

struct EngineSpec {
    std::string command;
    std::string name;  // empty: the name the engine reports
    Protocol protocol = Protocol::Uci;
    std::vector<std::pair<std::string, std::string>> options;
};

struct TimeControl {
    enum class Kind { Clock, Nodes, MoveTime };
    Kind kind = Kind::Clock;
    std::chrono::milliseconds base{10000};
    std::chrono::milliseconds increment{100};
    std::int64_t nodes = 0;
    std::chrono::milliseconds moveTime{0};
};

// Score-based adjudication; a count of zero turns a rule off.
struct Adjudication {
    int maxPlies = 400;
    int drawMoveNumber = 40;
    int drawMoveCount = 0;
    int drawScore = 10;
    int resignMoveCount = 0;
    int resignScore = 600;
};

struct MatchConfig {
    std::array<EngineSpec, 2> engines;
    int games = 2;
    int concurrency = 1;
    TimeControl timeControl;
    std::string openingsFile;
    int openingStart = 1;    // the first line of openingsFile played, counted from 1
    int randomOpenings = 0;  // zero: as many as the games need
    int randomPlies = 8;
    std::uint64_t seed = 1;
    bool sprtStops = false;
    SprtConfig sprt;
    std::string pgnPath;
    Adjudication adjudication;
    std::chrono::milliseconds gameTimeout{0};  // zero: derived from the time control
    std::chrono::milliseconds moveTimeout{0};  // for --nodes / --movetime; zero: derived
    bool help = false;
};

// Throws std::invalid_argument with a message naming the bad argument.
MatchConfig parseArguments(const std::vector<std::string>& args);

extern const char* const UsageText;

}  // namespace match
