#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "chess/board.h"
#include "tools/match/config.h"
#include "tools/match/game.h"
#include "tools/match/player.h"

namespace {

using match::Outcome;

// A scripted UCI engine: answers the handshake and plays `moves` in turn,
// one per "go"; `onGo` replaces that when given.
std::string scriptedEngine(const std::string& file, const std::string& moves,
                           const std::string& onGo = "") {
    const std::string path = testing::TempDir() + file;
    std::ofstream out(path);
    out << "set -- " << moves << "\n"
        << "while read -r line; do\n"
        << "  case \"$line\" in\n"
        << "    uci) echo 'id name " << file << "'; echo uciok ;;\n"
        << "    isready) echo readyok ;;\n"
        << "    stop) echo 'bestmove 0000' ;;\n"
        << "    quit) exit 0 ;;\n"
        << "    go*) "
        << (onGo.empty() ? "echo 'info depth 1 score cp 5'; echo \"bestmove $1\"; shift" : onGo)
        << " ;;\n"
        << "  esac\n"
        << "done\n";
    return "sh " + path;
}

match::GameRecord play(const std::string& whiteCommand, const std::string& blackCommand) {
    match::MatchConfig config;
    config.timeControl.base = std::chrono::milliseconds(300);
    config.timeControl.increment = std::chrono::milliseconds(0);
    match::Player white;
    match::Player black;
    white.spec.command = whiteCommand;
    black.spec.command = blackCommand;
    EXPECT_TRUE(match::startPlayer(white));
    EXPECT_TRUE(match::startPlayer(black));
    return match::playGame(white, black, {std::string(chess::StartFen), {}}, config);
}

TEST(MatchGame, PlaysMovesUntilTheBoardDecides) {
    const auto game = play(scriptedEngine("fool_white.sh", "f2f3 g2g4"),
                           scriptedEngine("fool_black.sh", "e7e5 d8h4"));
    EXPECT_EQ(game.verdict.outcome, Outcome::BlackWins);
    EXPECT_EQ(game.verdict.reason, "White is mated");
    EXPECT_EQ(game.sanMoves, (std::vector<std::string>{"f3", "e5", "g4", "Qh4#"}));
    EXPECT_EQ(game.whiteName, "fool_white.sh");
    EXPECT_FALSE(game.lostOnTime);
}

TEST(MatchGame, AFaultyEngineLosesTheGame) {
    struct Case {
        const char* file;
        const char* onGo;
        const char* reason;
        bool onTime;
    };
    const Case cases[] = {
        {"illegal.sh", "echo 'bestmove e2e5'", "White plays an illegal move e2e5", false},
        {"silent.sh", ":", "White loses on time", true},
        {"late.sh", "sleep 0.5; echo 'bestmove e2e4'", "White loses on time", true},
        {"crash.sh", "exit 1", "White disconnects", false},
    };
    const std::string black = scriptedEngine("black.sh", "e7e5");
    for (const Case& c : cases) {
        const auto game = play(scriptedEngine(c.file, "", c.onGo), black);
        EXPECT_EQ(game.verdict.outcome, Outcome::BlackWins) << c.file;
        EXPECT_EQ(game.verdict.reason, c.reason) << c.file;
        EXPECT_EQ(game.lostOnTime.has_value(), c.onTime) << c.file;
    }
}

}  // namespace
