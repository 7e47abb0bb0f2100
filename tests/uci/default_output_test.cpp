// Pins what the engine prints at default options, line for line and node for
// node: every new option and go word must leave plain searches exactly as
// they were. Only the nps and time fields are masked, being clock readings.
// The searches run one after another in one process, so the hashfull values
// include what the earlier searches left in the table.
//
// When a change is meant to alter the search (a new net, a pruning rule), it
// quotes the new bench node total and regenerates these lines from the new
// binary: tools/dev/pin_default_output.py build/uci/quillorn <this file>
// sends the position and go lines below in order and masks nps and time.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

struct PinnedSearch {
    std::string position;
    std::string go;
    std::vector<std::string> lines;
};

const std::vector<PinnedSearch> PinnedSearches = {
    {"position startpos",
     "go depth 7",
     {
         R"(info depth 1 seldepth 1 score cp 31 nodes 23 nps * time * hashfull 0 pv d2d4)",
         R"(info depth 2 seldepth 4 score cp 38 nodes 162 nps * time * hashfull 0 pv e2e4 g8f6)",
         R"(info depth 3 seldepth 6 score cp 24 nodes 563 nps * time * hashfull 0 pv d2d4 d7d5 c2c4 d5c4)",
         R"(info depth 4 seldepth 8 score cp 38 nodes 1975 nps * time * hashfull 0 pv e2e4 c7c6 g1f3 d7d5 e4d5 c6d5)",
         R"(info depth 5 seldepth 10 score cp 29 nodes 5396 nps * time * hashfull 1 pv d2d4 g8f6 c2c4 g7g6 b1c3)",
         R"(info depth 6 seldepth 13 score cp 32 nodes 16687 nps * time * hashfull 1 pv e2e4 e7e5 g1f3 b8c6 b1c3 g8f6)",
         R"(info depth 7 seldepth 13 score cp 29 nodes 40743 nps * time * hashfull 2 pv d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.2,38.2],[0,0],[17.8,17.8]],"blendCp":[80,0,40],"driftMse":0.0014901173912,"windowCp":40,"attempts":4,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":38.1738,"predictions":1})",
         R"(bestmove d2d4)",
     }},
    {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     "go depth 5",
     {
         R"(info depth 1 seldepth 23 score cp -12 nodes 3002 nps * time * hashfull 2 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 2 seldepth 23 score cp -12 nodes 6613 nps * time * hashfull 2 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 3 seldepth 23 score cp -12 nodes 10037 nps * time * hashfull 2 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 4 seldepth 23 score cp -12 nodes 15941 nps * time * hashfull 2 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 5 seldepth 24 score cp -49 nodes 29203 nps * time * hashfull 2 pv e2a6 b4c3 d2c3 e6d5 e1g1 f6e4)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.5,55.2],[0,14.6],[60.2,47.7]],"blendCp":[-106,0,-53],"driftMse":0.00143337119311,"windowCp":40,"attempts":2,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":9.94173,"predictions":1})",
         R"(bestmove e2a6)",
     }},
    {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
     "go depth 8",
     {
         R"(info depth 1 seldepth 3 score cp -30 nodes 42 nps * time * hashfull 2 pv h4g3)",
         R"(info depth 2 seldepth 6 score cp -14 nodes 161 nps * time * hashfull 2 pv h4g3 b4a4)",
         R"(info depth 3 seldepth 6 score cp -2 nodes 363 nps * time * hashfull 2 pv h4g3 b4a4 h5h6)",
         R"(info depth 4 seldepth 8 score cp -14 nodes 925 nps * time * hashfull 2 pv h4g3 a5a6 h5c5 a6b7 g3g2 b4f4 c5b5 b7c7)",
         R"(info depth 5 seldepth 9 score cp 0 nodes 1396 nps * time * hashfull 2 pv h4g3 a5a6 h5c5 a6b7 d6d5)",
         R"(info depth 6 seldepth 12 score cp 13 nodes 3268 nps * time * hashfull 3 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8)",
         R"(info depth 7 seldepth 12 score cp 70 nodes 7610 nps * time * hashfull 4 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 c5c3)",
         R"(info depth 8 seldepth 14 score cp 10 nodes 17237 nps * time * hashfull 4 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 c5c3 b4d4)",
         R"(info string jepa {"mode":"Quillorn","current":[[8,8],[44.8,47.8],[0,2.6],[13.3,14.8]],"blendCp":[356,-12,172],"driftMse":0.00129085045887,"windowCp":40,"attempts":5,"retries":2,"failLow":1,"failHigh":1,"horizon":4,"tt":31.7938,"predictions":1})",
         R"(bestmove h4g3)",
     }},
    {"position startpos moves e2e4 c7c5 g1f3",
     "go nodes 3000",
     {
         R"(info depth 1 seldepth 3 score cp -58 nodes 27 nps * time * hashfull 4 pv b8c6)",
         R"(info depth 2 seldepth 4 score cp -45 nodes 113 nps * time * hashfull 4 pv b8c6 f1c4)",
         R"(info depth 3 seldepth 7 score cp -54 nodes 443 nps * time * hashfull 4 pv b8c6 b1c3 e7e5)",
         R"(info depth 4 seldepth 9 score cp -35 nodes 1714 nps * time * hashfull 4 pv b8c6 b1c3 e7e6 a2a3)",
         R"(info depth 4 seldepth 11 score cp -35 nodes 3000 nps * time * hashfull 4 pv b8c6 b1c3 e7e6 a2a3)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.5,38.9],[0,0],[25.7,18.2]],"blendCp":[76,30,53],"driftMse":0.00100673529164,"windowCp":40,"attempts":2,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":28.7234,"predictions":1})",
         R"(bestmove b8c6)",
     }},
};

std::string maskClock(const std::string& line) {
    static const std::regex clock(" nps [0-9]+ time [0-9]+");
    return std::regex_replace(line, clock, " nps * time *");
}

TEST(DefaultOutput, PlainSearchesPrintExactlyThePinnedLines) {
    EngineProcess engine;
    for (const auto& pinned : PinnedSearches) {
        engine.sendLine(pinned.position);
        engine.sendLine(pinned.go);
        std::vector<std::string> got;
        for (const auto& line : engine.readUntil("bestmove ")) got.push_back(maskClock(line));
        EXPECT_EQ(got, pinned.lines) << pinned.position << "\n" << pinned.go;
    }
}

}  // namespace
}  // namespace quillorn::test
