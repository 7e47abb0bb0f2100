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
         R"(info depth 1 seldepth 1 score cp 20 nodes 25 nps * time * hashfull 0 pv e2e4)",
         R"(info depth 2 seldepth 4 score cp 41 nodes 104 nps * time * hashfull 0 pv e2e4 e7e5)",
         R"(info depth 3 seldepth 6 score cp 28 nodes 703 nps * time * hashfull 0 pv g1f3 d7d5 c2c4)",
         R"(info depth 4 seldepth 8 score cp 46 nodes 2394 nps * time * hashfull 0 pv e2e4 e7e5 d2d4 e5d4)",
         R"(info depth 5 seldepth 11 score cp 32 nodes 6740 nps * time * hashfull 1 pv d2d4 g8f6 g1f3 d7d5 c2c4)",
         R"(info depth 6 seldepth 12 score cp 37 nodes 13452 nps * time * hashfull 3 pv d2d4 g8f6 c2c4 e7e6 b1c3 c7c5)",
         R"(info depth 7 seldepth 18 score cp 29 nodes 45317 nps * time * hashfull 6 pv g1f3 g8f6 g2g3 b8c6 d2d4 d7d5 f1g2)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.1,38.1],[0,0],[17.8,17.8]],"blendCp":[85,0,42],"driftMse":0.00155286030484,"windowCp":40,"attempts":4,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":31.6428,"predictions":1})",
         R"(bestmove g1f3)",
     }},
    {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     "go depth 5",
     {
         R"(info depth 1 seldepth 22 score cp -71 nodes 5218 nps * time * hashfull 6 pv e2a6 b4c3)",
         R"(info depth 2 seldepth 22 score cp -71 nodes 10680 nps * time * hashfull 6 pv e2a6 b4c3)",
         R"(info depth 3 seldepth 22 score cp -82 nodes 15077 nps * time * hashfull 6 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 4 seldepth 22 score cp -82 nodes 21840 nps * time * hashfull 6 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 5 seldepth 24 score cp -93 nodes 36550 nps * time * hashfull 6 pv e2a6 b4c3 d2c3 h3g2 f3g2 e6d5)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.3,55.4],[0,13.1],[61.6,49.3]],"blendCp":[-95,0,-47],"driftMse":0.00121096191661,"windowCp":40,"attempts":2,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":10.9222,"predictions":1})",
         R"(bestmove e2a6)",
     }},
    {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
     "go depth 8",
     {
         R"(info depth 1 seldepth 3 score cp 51 nodes 45 nps * time * hashfull 6 pv h4g3)",
         R"(info depth 2 seldepth 6 score cp 49 nodes 108 nps * time * hashfull 6 pv h4g3 a5a6)",
         R"(info depth 3 seldepth 6 score cp 86 nodes 330 nps * time * hashfull 6 pv h4g3 b4a4 h5h1)",
         R"(info depth 4 seldepth 8 score cp 109 nodes 827 nps * time * hashfull 6 pv h4g3 b4c4 h5c5 c4c5 d6c5)",
         R"(info depth 5 seldepth 10 score cp 5 nodes 3758 nps * time * hashfull 6 pv h4g3 a5a6 h5h2 a6b7 h2g2 b7c7 g2e2 c7d6)",
         R"(info depth 6 seldepth 12 score cp 23 nodes 4988 nps * time * hashfull 6 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 g3g2 b4f4 c5b5 b8c7)",
         R"(info depth 7 seldepth 12 score cp 23 nodes 7717 nps * time * hashfull 8 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 g3g2 b4f4 c5b5 b8c7)",
         R"(info depth 8 seldepth 14 score cp 27 nodes 10795 nps * time * hashfull 8 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 c5c3 b4d4)",
         R"(info string jepa {"mode":"Quillorn","current":[[8,8],[44.9,47.6],[0,2.5],[12.9,14.9]],"blendCp":[314,-12,151],"driftMse":0.00140857890605,"windowCp":40,"attempts":5,"retries":1,"failLow":1,"failHigh":0,"horizon":4,"tt":27.7675,"predictions":1})",
         R"(bestmove h4g3)",
     }},
    {"position startpos moves e2e4 c7c5 g1f3",
     "go nodes 3000",
     {
         R"(info depth 1 seldepth 3 score cp -61 nodes 26 nps * time * hashfull 8 pv g8f6)",
         R"(info depth 2 seldepth 5 score cp -40 nodes 98 nps * time * hashfull 8 pv g8f6 b1c3)",
         R"(info depth 3 seldepth 8 score cp -55 nodes 836 nps * time * hashfull 8 pv e7e6 f1e2 d7d5)",
         R"(info depth 4 seldepth 12 score cp -35 nodes 2686 nps * time * hashfull 8 pv b8c6 g2g3 g8f6 d2d3)",
         R"(info depth 4 seldepth 12 score cp -35 nodes 3000 nps * time * hashfull 8 pv b8c6 g2g3 g8f6 d2d3)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.3,38.7],[0,0],[25.8,18.3]],"blendCp":[67,30,48],"driftMse":0.00110953375957,"windowCp":40,"attempts":2,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":48.5119,"predictions":1})",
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
