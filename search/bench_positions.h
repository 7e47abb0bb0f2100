// A fixed, varied set of positions for the search benchmark and self-checks:
// openings given as move sequences from the start, middlegames and endings as FEN.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillorn {

// The depth of the node signature: `quillorn bench` and search_bench.
constexpr int BenchDepth = 9;
// The depth of the selective search's signature, which `quillorn bench`
// prints beside the default one: about as quick as the default bench.
constexpr int SelectiveBenchDepth = 12;

struct BenchPosition {
    std::string_view fen;    // empty: the start position
    std::string_view moves;  // UCI moves played from it
};

// The arguments of a position command that sets it up.
inline std::string positionArguments(const BenchPosition& p) {
    const std::string moves = " moves " + std::string(p.moves);
    return p.fen.empty() ? "startpos" + moves : "fen " + std::string(p.fen) + moves;
}

inline constexpr std::array<BenchPosition, 50> BenchPositions = {{
    {"", ""},
    {"", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7"},
    {"", "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6"},
    {"", "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 e2e3 e8g8 f1d3 d7d5"},
    {"", "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6 b1c3 d5c4 a2a4 c8f5"},
    {"", "e2e4 e7e6 d2d4 d7d5 b1c3 f8b4 e4e5 c7c5 a2a3 b4c3"},
    {"", "e2e4 c7c6 d2d4 d7d5 e4e5 c8f5 g1f3 e7e6 f1e2 c6c5"},
    {"", "c2c4 e7e5 b1c3 g8f6 g2g3 d7d5 c4d5 f6d5 f1g2 d5b6"},
    {"", "g1f3 d7d5 g2g3 g8f6 f1g2 c7c6 e1g1 c8g4 d2d3 b8d7"},
    {"", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d4 e5d4"},
    {"", "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6 g1f3 e8g8 f1e2 e7e5"},
    {"", "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 g8f6 g1f3 c8f5"},
    {"", "e2e4 e7e5 f2f4 e5f4 g1f3 g7g5 h2h4 g5g4 f3e5 g8f6"},
    {"", "d2d4 f7f5 g2g3 g8f6 f1g2 g7g6 g1f3 f8g7 e1g1 e8g8"},
    {"", "e2e4 g7g6 d2d4 f8g7 b1c3 d7d6 c1e3 a7a6 d1d2 b7b5"},
    {"", "e2e4 c7c5 b1c3 b8c6 g2g3 g7g6 f1g2 f8g7 d2d3 d7d6"},
    {"", "d2d4 d7d5 c1f4 g8f6 e2e3 c7c5 c2c3 b8c6 b1d2 e7e6"},
    {"", "e2e4 e7e5 g1f3 g8f6 f3e5 d7d6 e5f3 f6e4 d2d4 d6d5"},
    {"", "c2c4 c7c5 g1f3 g8f6 b1c3 b8c6 g2g3 g7g6 f1g2 f8g7"},
    {"", "e2e4 c7c5 g1f3 e7e6 d2d4 c5d4 f3d4 b8c6 b1c3 d8c7"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", ""},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1", ""},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 0 1", ""},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", ""},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQ - 0 1", ""},
    {"r1b2rk1/2q1bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP1QPPP/R4RK1 w - - 0 1", ""},
    {"2r2rk1/pp1bqppp/2n1pn2/3p4/3P4/2PBPN2/P2N1PPP/R2Q1RK1 w - - 0 1", ""},
    {"r2qr1k1/1b1nbppp/p2p1n2/1p2p3/4P3/1BP2N1P/PP1N1PP1/R1BQR1K1 w - - 0 1", ""},
    {"3r1rk1/p4ppp/1qn1p3/2bpP3/5B2/2P2N2/P3QPPP/R4RK1 w - - 0 1", ""},
    {"r4rk1/pp3ppp/2n1b3/q1pp4/3P4/P1P1PN2/2Q2PPP/R3KB1R w KQ - 0 1", ""},
    {"2kr3r/ppp2ppp/2n5/2b1p3/4P1b1/2NP1N2/PPP3PP/R1B1KB1R w KQ - 0 1", ""},
    {"r1bqk2r/ppp2ppp/2n5/3np3/1bB5/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 0 1", ""},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", ""},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", ""},
    {"8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1", ""},
    {"8/5pk1/6p1/8/8/6P1/5PK1/8 w - - 0 1", ""},
    {"8/8/8/3k4/8/8/3KP3/8 w - - 0 1", ""},
    {"8/3k4/8/8/8/8/4K3/4R3 w - - 0 1", ""},
    {"8/8/1k6/8/8/8/2K5/7Q w - - 0 1", ""},
    {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", ""},
    {"8/8/3k4/8/2R5/8/3K4/3r4 w - - 0 1", ""},
    {"8/5k2/8/3P4/8/8/1r6/4K2R w K - 0 1", ""},
    {"6k1/pp3ppp/8/8/8/8/PP3PPP/6K1 w - - 0 1", ""},
    {"4r1k1/pp3ppp/8/3p4/3P4/8/PP3PPP/4R1K1 w - - 0 1", ""},
    {"8/pp2k3/2p2p2/3p4/3P1P2/2P1K3/PP6/8 w - - 0 1", ""},
    {"2r3k1/5ppp/8/8/8/8/5PPP/2R3K1 b - - 0 1", ""},
    {"8/8/8/8/5k2/8/5P2/5K2 b - - 0 1", ""},
    {"r5k1/5ppp/8/8/8/8/1B3PPP/6K1 w - - 0 1", ""},
    {"5rk1/5p1p/5Bp1/8/8/8/5PPP/3Q2K1 w - - 0 1", ""},
    {"7k/6pp/8/8/8/8/1q4PP/4R1K1 b - - 0 1", ""},
}};

}  // namespace quillorn
