// Endings played out against Stockfish (without tables) through the match
// library: with the Syzygy tables Quillorn converts won endings within the
// fifty-move rule and holds drawn ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/match/game.h"
#include "tools/match/player.h"

namespace {

const std::string Stockfish = "/usr/games/stockfish";
const std::string TableFolder = std::string(QUILLORN_TEST_DATA) + "/syzygy";

struct Ending {
    std::string fen;
    bool quillornWhite;
    match::Outcome expected;
    const char* what;
};

void playEndings(const std::vector<Ending>& endings) {
    if (!std::filesystem::exists(Stockfish)) {
        GTEST_SKIP() << Stockfish << " is missing: install the Debian package stockfish";
    }
    // A fixed time a move, not a clock: under a sanitizer on a busy machine
    // a one-second clock ran out, which says nothing about the endings.
    match::MatchConfig config;
    config.timeControl.kind = match::TimeControl::Kind::MoveTime;
    config.timeControl.moveTime = std::chrono::milliseconds(40);
    match::Player quillorn;
    quillorn.spec.command = QUILLORN_ENGINE_PATH;
    quillorn.spec.options = {{"SyzygyPath", TableFolder}};
    match::Player stockfish;
    stockfish.spec.command = Stockfish;
    ASSERT_TRUE(match::startPlayer(quillorn));
    ASSERT_TRUE(match::startPlayer(stockfish));
    for (const Ending& e : endings) {
        match::Player& white = e.quillornWhite ? quillorn : stockfish;
        match::Player& black = e.quillornWhite ? stockfish : quillorn;
        const match::GameRecord game = match::playGame(white, black, {e.fen, {}}, config);
        EXPECT_EQ(game.verdict.outcome, e.expected)
            << e.what << " (" << e.fen << "): " << game.verdict.reason << " after "
            << game.sanMoves.size() << " plies";
        EXPECT_FALSE(game.lostOnTime) << e.what;
    }
}

TEST(TablebasePlay, ConvertsWonEndings) {
    playEndings({
        {"8/2k5/8/8/8/3r4/8/4K2Q w - - 0 1", true, match::Outcome::WhiteWins,
         "KQvKR, 47 plies to the capture"},
        {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", true, match::Outcome::WhiteWins, "KRvK"},
        {"8/8/3k4/8/3K4/8/3P4/8 w - - 0 1", true, match::Outcome::WhiteWins,
         "KPvK, won by the opposition"},
    });
}

TEST(TablebasePlay, HoldsDrawnEndings) {
    playEndings({
        {"8/8/8/8/4k3/8/4P3/4K3 b - - 0 1", false, match::Outcome::Draw, "KvKP"},
        {"8/5k2/8/8/2b5/8/R7/4K3 b - - 0 1", false, match::Outcome::Draw, "KBvKR"},
    });
}

}  // namespace
