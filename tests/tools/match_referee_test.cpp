#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chess/board.h"
#include "chess/fen.h"
#include "tools/match/openings.h"
#include "tools/match/referee.h"

namespace {

using match::Outcome;
using match::Referee;

Referee refereeAt(const std::string& fen) {
    Referee r;
    EXPECT_TRUE(match::resetReferee(r, fen)) << fen;
    return r;
}

TEST(MatchReferee, WritesStandardAlgebraicNotation) {
    struct Case {
        const char* fen;
        const char* uci;
        const char* san;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "O-O"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", "O-O-O"},
        {"4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "a1d1", "Rad1"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        {"6k1/8/8/8/7Q/8/K7/7Q w - - 0 1", "h4e1", "Q4e1"},
        {"6k1/8/8/8/4Q2Q/8/K7/7Q w - - 0 1", "h4e1", "Qh4e1"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"8/4P3/8/8/8/8/8/k3K3 w - - 0 1", "e7e8q", "e8=Q"},
        {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", "e8=N"},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", "f1f8", "Rf8+"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8#"},
    };
    for (const Case& c : cases) {
        Referee r = refereeAt(c.fen);
        const auto played = match::playMove(r, c.uci);
        ASSERT_TRUE(played) << c.fen << " " << c.uci;
        EXPECT_EQ(played->san, c.san) << c.fen << " " << c.uci;
        EXPECT_EQ(played->uci, c.uci);
    }
}

TEST(MatchReferee, RejectsMovesThatAreNotLegalHere) {
    Referee r = refereeAt(std::string(chess::StartFen));
    for (const char* bad : {"e2e5", "e1g1", "e7e5", "zz", "", "e2e4x", "0000", "(none)"}) {
        EXPECT_FALSE(match::playMove(r, bad)) << bad;
    }
    Referee pinned = refereeAt("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    EXPECT_FALSE(match::playMove(pinned, "e2c3"));
    EXPECT_EQ(pinned.keys.size(), 1u);
}

TEST(MatchReferee, AcceptsTheSanThatXboardEnginesSend) {
    Referee r = refereeAt("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(match::playMove(r, "O-O"));
    ASSERT_TRUE(match::playMove(r, "0-0-0"));
    EXPECT_EQ(chess::toFen(r.board), "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2");
    Referee start = refereeAt(std::string(chess::StartFen));
    ASSERT_TRUE(match::playMove(start, "Nf3"));
    EXPECT_FALSE(match::playMove(start, "O-O"));
    EXPECT_FALSE(match::playMove(start, "Ke2"));
}

TEST(MatchReferee, EndsGamesByTheRules) {
    struct Case {
        const char* fen;
        Outcome outcome;
        const char* reason;
    };
    const Case cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", Outcome::WhiteWins, "Black is mated"},
        {"4k3/8/8/8/8/8/5PPP/3r2K1 w - - 0 1", Outcome::BlackWins, "White is mated"},
        {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", Outcome::Draw, "stalemate"},
        {"4k3/8/8/8/8/8/R7/4K3 w - - 100 80", Outcome::Draw, "fifty-move rule"},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", Outcome::Draw, "insufficient material"},
        // Mate on the hundredth half-move is still mate.
        {"R5k1/5ppp/8/8/8/8/8/4K3 b - - 100 80", Outcome::WhiteWins, "Black is mated"},
    };
    for (const Case& c : cases) {
        const auto v = match::ruleVerdict(refereeAt(c.fen));
        ASSERT_TRUE(v) << c.fen;
        EXPECT_EQ(v->outcome, c.outcome) << c.fen;
        EXPECT_EQ(v->reason, c.reason) << c.fen;
    }
    EXPECT_FALSE(match::ruleVerdict(refereeAt("4k3/8/8/8/8/8/R7/4K3 w - - 99 80")));
    EXPECT_FALSE(match::ruleVerdict(refereeAt("4k3/8/8/8/8/8/8/4KBB1 w - - 0 1")));
}

TEST(MatchReferee, ThreefoldRepetitionNeedsThreeOccurrences) {
    Referee r = refereeAt(std::string(chess::StartFen));
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int round = 0; round < 2; ++round) {
        for (const char* m : shuffle) {
            EXPECT_FALSE(match::ruleVerdict(r)) << "round " << round << " before " << m;
            ASSERT_TRUE(match::playMove(r, m));
        }
    }
    const auto v = match::ruleVerdict(r);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->reason, "threefold repetition");

    // A pawn move in between starts the count afresh.
    Referee broken = refereeAt(std::string(chess::StartFen));
    for (const char* m :
         {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8"}) {
        ASSERT_TRUE(match::playMove(broken, m));
    }
    EXPECT_FALSE(match::ruleVerdict(broken));
}

TEST(MatchOpenings, RandomOpeningsAreSeededBalancedAndDistinct) {
    const auto a = match::randomOpenings(20, 8, 42);
    const auto b = match::randomOpenings(20, 8, 42);
    const auto c = match::randomOpenings(20, 8, 43);
    ASSERT_EQ(a.size(), 20u);
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].moves, b[i].moves);
        ASSERT_EQ(a[i].moves.size(), 8u);
        Referee r = refereeAt(a[i].fen);
        for (const std::string& m : a[i].moves) ASSERT_TRUE(match::playMove(r, m)) << m;
        EXPECT_FALSE(match::ruleVerdict(r));
        for (std::uint64_t k : keys) EXPECT_NE(k, r.board.key);
        keys.push_back(r.board.key);
    }
    EXPECT_NE(a[0].moves, c[0].moves);
}

TEST(MatchOpenings, ReadsFenAndEpdLinesAndNamesABadLine) {
    const std::string path = testing::TempDir() + "match_openings.epd";
    {
        std::ofstream out(path);
        out << "# comment\n\n"
            << "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n"
            << "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 id \"sicilian\";\n";
    }
    const auto openings = match::loadOpenings(path);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[0].fen, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(openings[1].fen, "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 1");

    {
        std::ofstream out(path);
        out << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\nnot a fen\n";
    }
    try {
        match::loadOpenings(path);
        FAIL() << "a bad line must be rejected";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(":2:"), std::string::npos) << e.what();
    }
    std::remove(path.c_str());
}

}  // namespace
