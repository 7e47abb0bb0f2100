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
         R"(info depth 1 seldepth 1 score cp 30 nodes 25 nps * time * hashfull 0 pv e2e4)",
         R"(info depth 2 seldepth 4 score cp 36 nodes 114 nps * time * hashfull 0 pv e2e4 e7e5)",
         R"(info depth 3 seldepth 5 score cp 33 nodes 373 nps * time * hashfull 0 pv e2e4 e7e5 b1c3)",
         R"(info depth 4 seldepth 9 score cp 33 nodes 1153 nps * time * hashfull 0 pv e2e4 e7e5 b1c3 f8b4)",
         R"(info depth 5 seldepth 9 score cp 33 nodes 3144 nps * time * hashfull 0 pv e2e4 e7e5 d2d4 e5d4 d1d4)",
         R"(info depth 6 seldepth 13 score cp 32 nodes 9454 nps * time * hashfull 1 pv e2e4 e7e5 b1c3 b8c6 g1f3 g8f6)",
         R"(info depth 7 seldepth 19 score cp 32 nodes 31344 nps * time * hashfull 3 pv d2d4 g8f6 c2c4 e7e6 b1c3 d7d5 g1f3 d5c4)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38,38],[0,0],[18,18]],"blendCp":[76,0,38],"driftMse":0.00170424862176,"windowCp":40,"attempts":4,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":29.0051,"predictions":1})",
         R"(bestmove d2d4)",
     }},
    {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     "go depth 5",
     {
         R"(info depth 1 seldepth 20 score cp -7 nodes 3237 nps * time * hashfull 3 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 2 seldepth 22 score cp -7 nodes 7180 nps * time * hashfull 3 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 3 seldepth 26 score cp -7 nodes 12147 nps * time * hashfull 3 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 4 seldepth 26 score cp -7 nodes 17712 nps * time * hashfull 3 pv e2a6 b4c3 d2c3 e6d5)",
         R"(info depth 5 seldepth 26 score cp -56 nodes 66724 nps * time * hashfull 3 pv e2a6 b4c3 d2c3 e6d5 e4d5 f6d5)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.8,55.4],[0,14.5],[60.9,48.7]],"blendCp":[-113,0,-56],"driftMse":0.00128075543475,"windowCp":40,"attempts":2,"retries":1,"failLow":1,"failHigh":0,"horizon":4,"tt":12.0192,"predictions":1})",
         R"(bestmove e2a6)",
     }},
    {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
     "go depth 8",
     {
         R"(info depth 1 seldepth 3 score cp -4 nodes 45 nps * time * hashfull 3 pv h4g3)",
         R"(info depth 2 seldepth 6 score cp 34 nodes 138 nps * time * hashfull 3 pv h4g3 b4c4)",
         R"(info depth 3 seldepth 8 score cp 34 nodes 340 nps * time * hashfull 3 pv h4g3 b4c4 h5c5)",
         R"(info depth 4 seldepth 8 score cp 41 nodes 692 nps * time * hashfull 3 pv h4g3 b4c4 h5c5 c4a4)",
         R"(info depth 5 seldepth 12 score cp -28 nodes 3999 nps * time * hashfull 3 pv h4g3 a5a6 h5e5 a6b7 e5e2 b7c7 e2g2 c7d6)",
         R"(info depth 6 seldepth 12 score cp 38 nodes 7671 nps * time * hashfull 4 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 g3g2 b4f4 c5b5 b8c7)",
         R"(info depth 7 seldepth 12 score cp 38 nodes 10118 nps * time * hashfull 4 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 g3g2 b4f4 c5b5 b8c7)",
         R"(info depth 8 seldepth 13 score cp 38 nodes 14731 nps * time * hashfull 4 pv h4g3 a5a6 h5c5 a6b7 d6d5 b7b8 g3g2 b4f4 c5b5 b8c7)",
         R"(info string jepa {"mode":"Quillorn","current":[[8,8],[44.4,47.5],[0.4,2],[12.9,15.1]],"blendCp":[361,-12,174],"driftMse":0.00150483952824,"windowCp":40,"attempts":5,"retries":2,"failLow":1,"failHigh":1,"horizon":4,"tt":30.8705,"predictions":1})",
         R"(bestmove h4g3)",
     }},
    {"position startpos moves e2e4 c7c5 g1f3",
     "go nodes 3000",
     {
         R"(info depth 1 seldepth 2 score cp -58 nodes 25 nps * time * hashfull 4 pv g8f6)",
         R"(info depth 2 seldepth 4 score cp -45 nodes 146 nps * time * hashfull 4 pv e7e6 b1c3)",
         R"(info depth 3 seldepth 7 score cp -56 nodes 533 nps * time * hashfull 4 pv e7e6 g2g3 f8e7)",
         R"(info depth 4 seldepth 8 score cp -42 nodes 2096 nps * time * hashfull 4 pv b8c6 b1c3 e7e6 a2a3)",
         R"(info depth 4 seldepth 10 score cp -42 nodes 3000 nps * time * hashfull 4 pv b8c6 b1c3 e7e6 a2a3)",
         R"(info string jepa {"mode":"Quillorn","current":[[40,40],[38.5,38.7],[0,0],[26,18.4]],"blendCp":[94,30,62],"driftMse":0.00116086424809,"windowCp":40,"attempts":2,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":34.1818,"predictions":1})",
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
