// What the search finds and how it keeps its limits, seen through the real
// binary: forced mates with their exact distance, draws by repetition and by
// the fifty-move rule scored inside the tree, and the node and time limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "search/tunables.h"
#include "support/engine_process.h"

namespace quillorn::test {
namespace {

struct InfoLine {
    int depth = -1;
    std::string score;  // "cp 12", "mate -3"
    std::int64_t nodes = -1;
    std::int64_t timeMs = -1;
};

InfoLine parseInfo(const std::string& line) {
    InfoLine info;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word == "depth") {
            words >> info.depth;
        } else if (word == "score") {
            std::string kind, value;
            words >> kind >> value;
            info.score = kind + " " + value;
        } else if (word == "nodes") {
            words >> info.nodes;
        } else if (word == "time") {
            words >> info.timeMs;
        } else if (word == "pv") {
            break;
        }
    }
    return info;
}

struct Search {
    std::vector<InfoLine> infos;
    std::string bestmove;  // empty if the search never ended
};

Search run(EngineProcess& engine, const std::string& position, const std::string& go,
           std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    engine.sendLine("position " + position);
    engine.sendLine(go);
    Search search;
    for (const std::string& line : engine.readUntil("bestmove", timeout)) {
        if (line.starts_with("info depth")) search.infos.push_back(parseInfo(line));
        if (line.starts_with("bestmove ")) search.bestmove = line.substr(9);
    }
    return search;
}

// The board a "position" argument text describes.
chess::Board boardOf(const std::string& position) {
    std::istringstream words(position);
    std::string word, fen;
    words >> word;
    if (word == "startpos") {
        fen = chess::StartFen;
    } else {
        for (int field = 0; field < 6 && words >> word; ++field) fen += (field ? " " : "") + word;
    }
    chess::Board board(fen);
    while (words >> word) {
        if (word == "moves") continue;
        const chess::Move move = chess::parseUciMove(board, word);
        EXPECT_TRUE(move != chess::NoMove && isLegal(board, move)) << word << " in " << position;
        chess::makeMove(board, move);
    }
    return board;
}

bool legalIn(const std::string& position, const std::string& uci) {
    chess::Board board = boardOf(position);
    const chess::Move move = chess::parseUciMove(board, uci);
    return move != chess::NoMove && isLegal(board, move);
}

std::string withMove(const std::string& position, const std::string& move) {
    return position + (position.find(" moves ") == std::string::npos ? " moves " : " ") + move;
}

// Mate distances checked against Stockfish 15.1 at depth 30 or more.
TEST(SearchBehaviour, FindsForcedMatesAtTheirExactDistance) {
    struct Case {
        const char* position;
        int mateIn;  // moves; negative: the side to move is mated
    };
    const Case cases[] = {
        // The fifty-move rule does not stand in the way of a mate on the 100th half-move.
        {"fen 7k/8/6K1/8/8/8/8/R7 w - - 99 100", 1},
        {"fen 6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", 2},
        {"fen r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1", 2},
        {"fen 5rk1/1p1q2bp/p2pN1p1/2pP2Bn/2P3P1/1P6/P4QKP/5R2 w - - 1 0", 2},
        {"fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 3},
        {"fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1 moves f6a6", -2},
        {"fen 2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", 3},
        {"fen 7k/8/8/8/4K3/8/8/1Q6 w - - 0 1", 4},
        {"fen 7k/8/8/8/8/4K3/8/1Q6 w - - 0 1", 5},
    };
    EngineProcess engine;
    for (const Case& c : cases) {
        const int depth = 2 * std::abs(c.mateIn) + 2;
        const Search found = run(engine, c.position, "go depth " + std::to_string(depth));
        ASSERT_FALSE(found.infos.empty()) << c.position;
        EXPECT_EQ(found.infos.back().score, "mate " + std::to_string(c.mateIn)) << c.position;
        ASSERT_TRUE(legalIn(c.position, found.bestmove)) << c.position << ": " << found.bestmove;

        // The move it plays keeps the mate on schedule: after it the other side
        // is mated one move sooner (or, after the last move, has no move).
        const std::string after = withMove(c.position, found.bestmove);
        const Search reply = run(engine, after, "go depth " + std::to_string(depth));
        if (c.mateIn == 1) {
            EXPECT_EQ(reply.bestmove, "0000") << after;
            continue;
        }
        const int next = c.mateIn > 0 ? -(c.mateIn - 1) : -c.mateIn;
        ASSERT_FALSE(reply.infos.empty()) << after;
        EXPECT_EQ(reply.infos.back().score, "mate " + std::to_string(next)) << after;
    }
}

// A rook up for white, kings shuffling between g1/h1 and g8/h8. The same
// placement scores about -5 pawns for black unless the game's history or
// the halfmove clock makes a draw reachable.
TEST(SearchBehaviour, ScoresRepetitionsAndTheFiftyMoveRuleAsDraws) {
    struct Case {
        const char* position;
        bool draw;
        const char* move;  // the move the draw asks for ("" any), or to avoid ("!...")
    };
    const Case cases[] = {
        // Black to move; Kh8 repeats the start position a third time.
        {"fen 7k/8/8/8/8/8/R7/6K1 w - - 0 1 moves g1h1 h8g8 h1g1 g8h8 g1h1 h8g8 h1g1", true,
         "g8h8"},
        {"fen 6k1/8/8/8/8/8/R7/6K1 b - - 0 1", false, ""},
        // White to move; Kg1 would repeat a third time, and white is winning.
        {"fen 6k1/8/8/8/8/8/R7/6K1 b - - 0 1 moves g8h8 g1h1 h8g8 h1g1 g8h8 g1h1 h8g8", false,
         "!h1g1"},
        // Black's every move is the 100th half-move without capture or pawn move.
        {"fen 7k/8/8/8/8/8/R7/6K1 b - - 99 80", true, ""},
        {"fen 7k/8/8/8/8/8/R7/6K1 b - - 0 80", false, ""},
    };
    EngineProcess engine;
    for (const Case& c : cases) {
        const Search s = run(engine, c.position, "go depth 8");
        ASSERT_FALSE(s.infos.empty()) << c.position;
        const std::string score = s.infos.back().score;
        if (c.draw) {
            EXPECT_EQ(score, "cp 0") << c.position;
        } else {
            ASSERT_TRUE(score.starts_with("cp ")) << c.position << ": " << score;
            EXPECT_GE(std::abs(std::stoi(score.substr(3))), 300) << c.position << ": " << score;
        }
        EXPECT_TRUE(legalIn(c.position, s.bestmove)) << c.position << ": " << s.bestmove;
        const std::string move = c.move;
        if (move.starts_with("!")) {
            EXPECT_NE(s.bestmove, move.substr(1)) << c.position;
        } else if (!move.empty()) {
            EXPECT_EQ(s.bestmove, move) << c.position;
        }
    }
}

// Depth 1 always completes; after it the node limit holds.
TEST(SearchBehaviour, GoNodesNeverReportsMoreNodesThanAllowedAfterDepthOne) {
    const std::string position = "startpos moves e2e4";
    EngineProcess engine;
    for (const std::int64_t limit : {1, 100, 5000, 30000}) {
        const Search s = run(engine, position, "go nodes " + std::to_string(limit));
        ASSERT_FALSE(s.infos.empty()) << limit;
        EXPECT_EQ(s.infos.front().depth, 1) << limit;
        const std::int64_t allowed = std::max(limit, s.infos.front().nodes);
        for (const InfoLine& info : s.infos) EXPECT_LE(info.nodes, allowed) << limit;
        EXPECT_TRUE(legalIn(position, s.bestmove)) << limit << ": " << s.bestmove;
    }
}

// Not a speed check: a search that ignored the move time would run on for
// minutes from the start position, far beyond these generous bounds; one
// that stopped deepening early (as the clock rule does) would end well
// before the move time, which a slow machine cannot cause.
TEST(SearchBehaviour, GoMovetimeIsUsedToItsEnd) {
    constexpr std::int64_t MoveTimeMs = 300;
    EngineProcess engine;
    const auto start = std::chrono::steady_clock::now();
    const Search s = run(engine, "startpos", "go movetime " + std::to_string(MoveTimeMs),
                         std::chrono::seconds(20));
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    ASSERT_TRUE(legalIn("startpos", s.bestmove)) << "no bestmove by itself: " << s.bestmove;
    ASSERT_FALSE(s.infos.empty());
    EXPECT_GE(s.infos.back().timeMs, MoveTimeMs - 2);
    EXPECT_LE(s.infos.back().timeMs, MoveTimeMs + 1000);
    EXPECT_LT(wallMs, MoveTimeMs + 10000);
}

// A forced move: with a clock the selective search replies once a short
// search has given it a score and a move to ponder on; the reference search
// keeps its clock rule and goes on (here to the depth limit). Depths, not
// times, are compared.
TEST(SearchBehaviour, SelectiveSearchRepliesToAForcedMoveAfterAShortSearch) {
    const std::string position = "fen 7k/8/8/8/8/8/6P1/r6K w - - 0 1";  // only h1h2
    constexpr int DepthLimit = 12;
    for (const bool selective : {false, true}) {
        for (const std::string clock : {"wtime 600000 btime 600000", "wtime 600000 movestogo 1"}) {
            EngineProcess engine;
            engine.sendLine("setoption name Ponder value true");
            if (selective) engine.sendLine("setoption name Selective Search value true");
            const Search s =
                run(engine, position, "go " + clock + " depth " + std::to_string(DepthLimit));
            ASSERT_FALSE(s.infos.empty()) << clock;
            EXPECT_EQ(s.infos.back().depth, selective ? tuned(SingleReplyDepth) : DepthLimit)
                << clock;
            EXPECT_TRUE(s.bestmove.starts_with("h1h2 ponder ")) << clock << ": " << s.bestmove;
        }
    }
}

}  // namespace
}  // namespace quillorn::test
