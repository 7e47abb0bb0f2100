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
         R"(info depth 1 seldepth 1 score cp 41 nodes 25 nps * time * hashfull 0 pv d2d4)",
         R"(info depth 2 seldepth 4 score cp 44 nodes 153 nps * time * hashfull 0 pv e2e4 e7e5)",
         R"(info depth 3 seldepth 6 score cp 40 nodes 432 nps * time * hashfull 0 pv e2e4 e7e5 d2d4)",
         R"(info depth 4 seldepth 8 score cp 42 nodes 1158 nps * time * hashfull 0 pv e2e4 e7e5 d2d4 e5d4)",
         R"(info depth 5 seldepth 9 score cp 41 nodes 3033 nps * time * hashfull 0 pv e2e4 e7e5 g1f3 d7d5 e4d5)",
         R"(info depth 6 seldepth 14 score cp 47 nodes 8461 nps * time * hashfull 1 pv e2e4 e7e5 g1f3 g8f6 f3e5 f6e4)",
         R"(info depth 7 seldepth 17 score cp 39 nodes 24627 nps * time * hashfull 4 pv e2e4 e7e5 g1f3 b8c6 d2d4 e5d4 f3d4)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38,38],[0,0],[17.5,17.5]],"blendCp":[91,0,45],"driftMse":0.00195332007868,"windowCp":40,"attempts":4,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":25.0616,"predictions":1})",
         R"(bestmove e2e4)",
     }},
    {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     "go depth 5",
     {
         R"(info depth 1 seldepth 22 score cp -7 nodes 1751 nps * time * hashfull 4 pv e2a6 b4c3)",
         R"(info depth 2 seldepth 24 score cp -7 nodes 5476 nps * time * hashfull 4 pv e2a6 b4c3)",
         R"(info depth 3 seldepth 24 score cp -97 nodes 12728 nps * time * hashfull 4 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 4 seldepth 24 score cp -97 nodes 19102 nps * time * hashfull 4 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 5 seldepth 24 score cp -97 nodes 26655 nps * time * hashfull 4 pv e2a6 b4c3 d2c3 e6d5 e4d5 f6d5)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[36.9,54.9],[0,11.6],[61,49.6]],"blendCp":[-36,0,-18],"driftMse":0.00321289183605,"windowCp":60,"attempts":2,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":10.3291,"predictions":1})",
         R"(bestmove e2a6)",
     }},
    {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
     "go depth 8",
     {
         R"(info depth 1 seldepth 3 score cp 50 nodes 45 nps * time * hashfull 4 pv h4g3)",
         R"(info depth 2 seldepth 6 score cp 3 nodes 119 nps * time * hashfull 4 pv h4g3 a5a6)",
         R"(info depth 3 seldepth 7 score cp 51 nodes 344 nps * time * hashfull 4 pv h4g3 a5a6 h5c5)",
         R"(info depth 4 seldepth 10 score cp 115 nodes 827 nps * time * hashfull 4 pv h4g3 a5a6 h5h2 a6b7 h2g2 b7c7 g2e2 c7d6)",
         R"(info depth 5 seldepth 10 score cp 47 nodes 2125 nps * time * hashfull 4 pv h4g3 b4c4 h5e5 c4c7 e5e2)",
         R"(info depth 6 seldepth 10 score cp 26 nodes 3006 nps * time * hashfull 4 pv h4g3 b4c4 h5e5 c4c7 e5e2 c7g7 g3f2)",
         R"(info depth 7 seldepth 12 score cp 47 nodes 8586 nps * time * hashfull 6 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 d5d4 b4d4 c5b5 b8c7)",
         R"(info depth 8 seldepth 13 score cp 63 nodes 12697 nps * time * hashfull 6 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 c5c2 b4d4 c2e2 b8c7 e2g2 d4d5)",
         R"(info string jepa {"mode":"Quillorn","current":[[8,8],[44.7,47.6],[0,1.5],[12.8,14.7]],"blendCp":[256,-12,122],"driftMse":0.00264407475356,"windowCp":40,"attempts":5,"retries":2,"failLow":1,"failHigh":1,"horizon":4,"tt":23.1442,"predictions":1})",
         R"(bestmove h4g3)",
     }},
    {"position startpos moves e2e4 c7c5 g1f3",
     "go nodes 3000",
     {
         R"(info depth 1 seldepth 3 score cp -62 nodes 26 nps * time * hashfull 6 pv g8f6)",
         R"(info depth 2 seldepth 4 score cp -47 nodes 144 nps * time * hashfull 6 pv g7g6 b1c3)",
         R"(info depth 3 seldepth 7 score cp -51 nodes 435 nps * time * hashfull 6 pv g7g6 f1e2 f8g7)",
         R"(info depth 4 seldepth 10 score cp -42 nodes 2590 nps * time * hashfull 6 pv b8c6 f1e2 g8f6 e4e5)",
         R"(info depth 4 seldepth 10 score cp -42 nodes 3000 nps * time * hashfull 6 pv b8c6 f1e2 g8f6 e4e5)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.1,38.4],[0,0],[25.4,18.1]],"blendCp":[68,30,49],"driftMse":0.00212049604668,"windowCp":40,"attempts":2,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":33.7522,"predictions":1})",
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
