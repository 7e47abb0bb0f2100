// The Syzygy probes: loading, the probe scores, and agreement of the
// engine's probes and root filter with the `fathom` command-line prober on
// random positions of the 3- and 4-piece tables.
#include "search/tablebase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "engine/engine.h"
#include "search/node_search.h"
#include "tools/pgn/san.h"

namespace quillorn {
namespace {

const std::string TableFolder = std::string(QUILLORN_TEST_DATA) + "/syzygy";
const std::string Fathom = "/usr/games/fathom";

std::unique_ptr<Engine> engineWithTables(bool rule50 = true) {
    auto engine = std::make_unique<Engine>();
    engine->options.tablebase.rule50 = rule50;
    loadTablebases(engine->options.tablebase, TableFolder);
    return engine;
}

TEST(Tablebase, LoadingReportsWhatItFound) {
    TablebaseSettings settings;
    EXPECT_EQ(loadTablebases(settings, TableFolder),
              "info string Syzygy: found 35 win/draw/loss and 35 distance-to-zero tables, up to 4 "
              "pieces, in " +
                  TableFolder + "\n");
    EXPECT_EQ(settings.probePieces, 4);
    setProbeLimit(settings, 3);
    EXPECT_EQ(settings.probePieces, 3);
    setProbeLimit(settings, 7);
    EXPECT_EQ(settings.probePieces, 4);

    // Several folders, empty parts and missing folders among them.
    EXPECT_EQ(loadTablebases(settings, "/no/such/folder::" + TableFolder).substr(0, 60),
              "info string Syzygy: found 35 win/draw/loss and 35 distance-t");
    EXPECT_EQ(settings.probePieces, 4);

    const std::string none = testing::TempDir() + "no_tables";
    std::filesystem::create_directories(none);
    EXPECT_EQ(loadTablebases(settings, none),
              "info string Syzygy: no tables found in " + none + "\n");
    EXPECT_EQ(settings.probePieces, 0);
    loadTablebases(settings, TableFolder);
    EXPECT_EQ(loadTablebases(settings, ""), "info string Syzygy tables off\n");
    EXPECT_EQ(settings.probePieces, 0);
}

TEST(Tablebase, ScoresWinsAboveEveryEvaluationAndBelowMates) {
    struct Case {
        unsigned wdl;
        bool rule50;
        int score;  // at ply 7
    };
    const std::vector<Case> cases = {
        {4, true, TablebaseWin - 7},
        {3, true, 1},
        {2, true, 0},
        {1, true, -1},
        {0, true, 7 - TablebaseWin},
        // Without the fifty-move rule a spoilt win is a win.
        {3, false, TablebaseWin - 7},
        {1, false, 7 - TablebaseWin},
        {2, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tablebaseScore(c.wdl, c.rule50, 7), c.score) << c.wdl << ' ' << c.rule50;
    }
    static_assert(TablebaseWin - MaxPly > 10000 && TablebaseWin < MaxOrdinaryScore);
}

TEST(Tablebase, ProbesOnlyPositionsInReach) {
    auto engine = engineWithTables();
    ThreadState& thread = engine->mainThread;
    int score = 0;
    struct Case {
        const char* fen;
        bool probed;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"8/8/8/8/5k2/8/8/1K1Q4 w - - 0 1", true, "KQvK"},
        {"8/8/8/8/5k2/8/8/RK1Q3R w - - 0 1", false, "five pieces"},
        {"8/8/8/8/5k2/8/8/R3K3 w Q - 0 1", false, "a castling right"},
        {"8/8/8/8/5k2/8/8/1K1Q4 w - - 3 1", true, "the halfmove clock is the hook's test"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(chess::setFen(thread.board, c.fen)) << c.fen;
        EXPECT_EQ(probeWinDrawLoss(thread, 1, score), c.probed) << c.why;
    }
    ASSERT_TRUE(chess::setFen(thread.board, "8/8/8/8/5k2/8/8/1K1Q4 w - - 0 1"));
    EXPECT_TRUE(tablebaseCutoff(thread, 1, 2, score));
    EXPECT_EQ(score, TablebaseWin - 2);
    EXPECT_FALSE(tablebaseCutoff(thread, 1, 0, score)) << "never at the root";
    engine->options.tablebase.probeDepth = 3;
    EXPECT_FALSE(tablebaseCutoff(thread, 2, 2, score)) << "below SyzygyProbeDepth";
    EXPECT_TRUE(tablebaseCutoff(thread, 3, 2, score));
    ASSERT_TRUE(chess::setFen(thread.board, "8/8/8/8/5k2/8/8/1K1Q4 w - - 1 1"));
    EXPECT_FALSE(tablebaseCutoff(thread, 3, 2, score)) << "not after a quiet piece move";
    EXPECT_EQ(thread.tbHits.load(), 4u);
}

// A random legal position of the given material (e.g. "KRPvK"), white's
// pieces first, or "" when the draw left the side not to move in check.
std::string randomPosition(const std::string& material, std::mt19937_64& random) {
    chess::Board board;
    std::array<char, 64> squares;
    squares.fill(' ');
    int colour = 0;
    for (const char c : material) {
        if (c == 'v') {
            colour = 1;
            continue;
        }
        while (true) {
            const int square = static_cast<int>(random() % 64);
            const int rank = square / 8;
            if (squares[square] != ' ' || (c == 'P' && (rank == 0 || rank == 7))) continue;
            squares[square] = colour == 0 ? c : static_cast<char>(c - 'A' + 'a');
            break;
        }
    }
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char c = squares[rank * 8 + file];
            if (c == ' ') {
                empty += 1;
                continue;
            }
            if (empty > 0) fen += std::to_string(empty);
            empty = 0;
            fen += c;
        }
        if (empty > 0) fen += std::to_string(empty);
        if (rank > 0) fen += '/';
    }
    fen += random() % 2 == 0 ? " w - - 0 1" : " b - - 0 1";
    if (!chess::setFen(board, fen)) return "";
    const int waiting = board.sideToMove ^ 1;
    if (chess::isAttacked(board, board.kingSquare(waiting), board.sideToMove)) return "";
    return fen;
}

struct FathomAnswer {
    std::string wdl;  // "Win", "CursedWin", "Draw", "BlessedLoss" or "Loss"
    std::vector<std::string> winning, drawing, losing;  // SAN
};

std::string tagValue(const std::string& text, const std::string& tag) {
    const std::string start = "[" + tag + " \"";
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return "";
    const std::size_t from = at + start.size();
    return text.substr(from, text.find('"', from) - from);
}

// SAN without check marks and without the file or rank that tells two
// pieces apart, which fathom leaves out.
std::string looseSan(std::string san) {
    while (!san.empty() && (san.back() == ',' || san.back() == '+' || san.back() == '#')) {
        san.pop_back();
    }
    if (san.size() > 3 && std::string_view("KQRBN").find(san[0]) != std::string_view::npos) {
        const bool capture = san.find('x') != std::string::npos;
        return san.substr(0, 1) + (capture ? "x" : "") + san.substr(san.size() - 2);
    }
    return san;
}

std::vector<std::string> sanList(const std::string& text) {
    std::vector<std::string> moves;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        moves.push_back(looseSan(word));
    }
    return moves;
}

FathomAnswer askFathom(const std::string& fen) {
    const std::string command = Fathom + " --path=" + TableFolder + " '" + fen + "' 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    return {tagValue(text, "WDL"), sanList(tagValue(text, "WinningMoves")),
            sanList(tagValue(text, "DrawingMoves")), sanList(tagValue(text, "LosingMoves"))};
}

int expectedScore(const std::string& wdl, int ply) {
    if (wdl == "Win") return TablebaseWin - ply;
    if (wdl == "CursedWin") return 1;
    if (wdl == "Draw") return 0;
    if (wdl == "BlessedLoss") return -1;
    if (wdl == "Loss") return ply - TablebaseWin;
    ADD_FAILURE() << "fathom answered no WDL: '" << wdl << "'";
    return 99999;
}

TEST(Tablebase, AgreesWithFathomOnRandomPositions) {
    if (!std::filesystem::exists(Fathom)) {
        GTEST_SKIP() << Fathom << " is missing: install the Debian package fathom";
    }
    std::vector<std::string> materials;
    for (const auto& file : std::filesystem::directory_iterator(TableFolder)) {
        if (file.path().extension() == ".rtbw") materials.push_back(file.path().stem().string());
    }
    std::sort(materials.begin(), materials.end());
    ASSERT_EQ(materials.size(), 35u);

    auto engine = engineWithTables();
    ThreadState& thread = engine->mainThread;
    std::mt19937_64 random(20240622);
    int compared = 0;
    for (int i = 0; compared < 350; ++i) {
        const std::string fen = randomPosition(materials[i % materials.size()], random);
        if (fen.empty()) continue;
        ASSERT_TRUE(chess::setFen(thread.board, fen));
        chess::MoveList legal;
        generateLegalMoves(legal, thread.board);
        // Mates and stalemates are the search's own business.
        if (legal.count == 0) continue;
        compared += 1;
        const FathomAnswer answer = askFathom(fen);
        int score = 0;
        ASSERT_TRUE(probeWinDrawLoss(thread, 3, score)) << fen;
        EXPECT_EQ(score, expectedScore(answer.wdl, 3)) << fen;

        // The root filter keeps only moves of the best kind fathom lists.
        engine->board = thread.board;
        const TableRoot root = tablebaseRoot(*engine, legal);
        const chess::MoveList& kept = root.moves;
        ASSERT_GT(kept.count, 0u) << fen;
        const std::vector<std::string>& best = !answer.winning.empty()   ? answer.winning
                                               : !answer.drawing.empty() ? answer.drawing
                                                                         : answer.losing;
        const RootResult result = !answer.winning.empty()   ? RootResult::Win
                                  : !answer.drawing.empty() ? RootResult::Draw
                                                            : RootResult::Loss;
        EXPECT_EQ(root.result, result) << fen;
        for (std::uint32_t k = 0; k < kept.count; ++k) {
            const std::string san = looseSan(pgn::toSan(thread.board, kept.move(k)));
            EXPECT_NE(std::find(best.begin(), best.end(), san), best.end())
                << fen << ": " << san << " is not among fathom's best moves";
        }
        if (answer.winning.empty() && !answer.drawing.empty()) {
            EXPECT_EQ(kept.count, answer.drawing.size()) << fen << ": every drawing move is kept";
        }
    }
}

TEST(Tablebase, RootFilterShortensWinsAndLengthensLosses) {
    auto engine = engineWithTables();
    RootResult result = RootResult::Unknown;
    const auto kept = [&](const std::string& fen) {
        EXPECT_TRUE(chess::setFen(engine->board, fen)) << fen;
        chess::MoveList legal;
        generateLegalMoves(legal, engine->board);
        const TableRoot root = tablebaseRoot(*engine, legal);
        const chess::MoveList& moves = root.moves;
        result = root.result;
        std::vector<std::string> text;
        for (std::uint32_t k = 0; k < moves.count; ++k)
            text.push_back(chess::moveToUci(moves.move(k)));
        std::sort(text.begin(), text.end());
        return text;
    };
    // KQvK: only the queen move with the fewest plies to mate (13) is kept;
    // the king, lost in 16 plies at most, keeps the longest defence.
    EXPECT_EQ(kept("8/8/8/8/5k2/8/8/1K1Q4 w - - 0 1"), std::vector<std::string>{"d1h5"});
    EXPECT_EQ(result, RootResult::Win);
    EXPECT_EQ(kept("8/8/8/8/8/3k4/8/1K1Q4 b - - 0 1"), std::vector<std::string>{"d3e4"});
    EXPECT_EQ(result, RootResult::Loss);
    // Ninety plies without a capture or pawn move: only Kc3 still loses
    // within the fifty-move rule; the others are saved by it and all kept.
    EXPECT_EQ(kept("8/8/8/8/8/3k4/8/1K1Q4 b - - 90 1"),
              (std::vector<std::string>{"d3c4", "d3e3", "d3e4"}));
    EXPECT_EQ(result, RootResult::Draw);
    // KRvKR: a draw; every move but giving the rook away is kept.
    const std::vector<std::string> draw = kept("8/8/8/4k3/8/8/7r/1K1R4 w - - 0 1");
    EXPECT_EQ(result, RootResult::Draw);
    EXPECT_GT(draw.size(), 5u);
    EXPECT_EQ(std::count(draw.begin(), draw.end(), "d1d5"), 0);
    // Not in the tables: nothing is filtered.
    EXPECT_TRUE(kept(std::string(chess::StartFen)).empty());
    EXPECT_EQ(result, RootResult::Unknown);
    EXPECT_TRUE(kept("8/8/8/4k3/8/8/7r/RK1R4 w - - 0 1").empty());
}

}  // namespace
}  // namespace quillorn
