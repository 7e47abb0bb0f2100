#include "tools/pgn/pgn_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "chess/board.h"
#include "chess/notation.h"
#include "tools/pgn/pgn_writer.h"

namespace {

std::vector<std::string> sans(const pgn::PgnGame& game) {
    std::vector<std::string> out;
    for (const pgn::PgnMove& m : game.moves) out.push_back(m.san);
    return out;
}

TEST(PgnReader, ReadsTheMainLineOfEveryGameAndReportsBadOnes) {
    std::ifstream file(QUILLORN_TEST_DATA "/pgn/reader_fixture.pgn");
    ASSERT_TRUE(file) << "fixture missing";
    const std::vector<pgn::PgnGame> games = pgn::readPgn(file);
    ASSERT_EQ(games.size(), 7u);

    struct Expected {
        std::vector<std::string> moves;
        std::string result;
        std::string error;
    };
    const std::vector<Expected> expected = {
        {{"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3",
          "d6", "c3", "O-O", "h3"},
         "1-0",
         ""},
        {{"e1=Q+", "Ka2", "Kc2", "Ka3", "Qa5#"}, "0-1", ""},
        {{"d4", "d5", "c4"}, "1/2-1/2", "game 3, ply 4: illegal move Nf9"},
        {{"f3", "e5", "g4", "Qh4#"}, "0-1", ""},
        {{}, "*", "game 5: bad FEN not a fen"},
        {{"e4", "Nf6", "e5", "d5", "exd6", "c5", "d4", "c4", "b4", "cxb3"}, "*", ""},
        {{"e4", "c5"}, "*", ""},
    };
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(games[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(sans(games[i]), expected[i].moves);
        EXPECT_EQ(games[i].result, expected[i].result);
        EXPECT_EQ(games[i].error, expected[i].error);
    }
    EXPECT_EQ(games[0].tag("White"), "A \"quoted\" name");
    EXPECT_EQ(games[0].startFen, chess::StartFen);
    EXPECT_EQ(games[1].startFen, "8/8/8/8/8/2k5/4p3/K7 b - - 0 1");
    EXPECT_TRUE(games[3].tags.empty());
}

TEST(PgnReader, SurvivesLongRunsOfBrokenText) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "[Broken \"tag\n";
    text += std::string(200000, '[') + "\n";
    text += std::string(100000, '(') + "1. e4 e5 *\n" + std::string(100000, ')');
    text += "\n[Event \"after\"]\n1. d4 *\n";
    std::istringstream in(text);
    const std::vector<pgn::PgnGame> games = pgn::readPgn(in);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].tag("Event"), "after");
    EXPECT_EQ(sans(games[0]), std::vector<std::string>{"d4"});
}

TEST(PgnReader, ReadsBackWhatTheWriterWrites) {
    const std::string fen = "r3k2r/8/n7/8/8/N7/8/R3K2R b KQkq - 3 20";
    const std::vector<pgn::Tag> tags = {{"White", "back\\slash"}, {"SetUp", "1"}, {"FEN", fen}};
    std::vector<std::string> moves;
    for (int i = 0; i < 12; ++i) {
        moves.insert(moves.end(), {"Nb4", "Nb5", "Na6", "Na3"});
    }
    moves.insert(moves.end(), {"O-O-O", "O-O"});
    std::istringstream text(pgn::formatGame(tags, fen, moves, "a closing note", "*"));
    const std::vector<pgn::PgnGame> games = pgn::readPgn(text);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].error, "");
    EXPECT_EQ(sans(games[0]), moves);
    ASSERT_EQ(games[0].tags.size(), tags.size());
    EXPECT_EQ(games[0].tags[0].value, "back\\slash");
    EXPECT_EQ(games[0].startFen, fen);
}

TEST(PgnReader, ReadsTheMainLineThroughAnnotations) {
    const std::vector<pgn::AnnotatedMove> moves = {
        {"e4", "", "[%eval 0.30]", "", ""},
        {"e5", "?", "Mistake: c5 was best.", "c5", "[%eval 0.20]"},
        {"Nf3", "", "", "", ""},
        {"Nc6", "?!", "", "", ""},
        {"Bb5", "", "", "Bc4", ""},
        {"a6", "??", "", "", ""},
    };
    const std::string text = pgn::formatGame({}, chess::StartFen, moves, "", "*");
    // A black move after a comment or variation carries its number.
    EXPECT_EQ(text,
              "\n1. e4 {[%eval 0.30]} 1... e5? {Mistake: c5 was best.} (1... c5 {[%eval 0.20]})\n"
              "2. Nf3 Nc6?! 3. Bb5 (3. Bc4) 3... a6?? *\n\n");
    std::istringstream in(text);
    const std::vector<pgn::PgnGame> games = pgn::readPgn(in);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].error, "");
    EXPECT_EQ(sans(games[0]), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"}));
}

}  // namespace

// A byte-order mark starts no game; a Chess960 game's castling rights may be
// written as X-FEN or Shredder-FEN letters, and its O-O-O is the king taking
// its own rook.
TEST(PgnReader, ReadsChess960GamesAfterAByteOrderMark) {
    std::ifstream file(QUILLORN_TEST_DATA "/pgn/analyse_chess960.pgn");
    ASSERT_TRUE(file) << "fixture missing";
    const std::vector<pgn::PgnGame> games = pgn::readPgn(file);
    ASSERT_EQ(games.size(), 2u);
    const std::vector<std::string> moves = {"d3",  "d6",  "Bf4",   "Bf5",
                                            "Nc3", "Nc6", "O-O-O", "O-O-O"};
    for (const pgn::PgnGame& game : games) {
        SCOPED_TRACE(game.tag("Event"));
        EXPECT_EQ(game.tags.front().name, "Event");
        EXPECT_TRUE(game.chess960);
        EXPECT_EQ(game.error, "");
        EXPECT_EQ(sans(game), moves);
        ASSERT_EQ(game.moves.size(), moves.size());
        EXPECT_EQ(chess::moveToUci(game.moves[6].move, true), "b1a1");
        EXPECT_EQ(chess::moveToUci(game.moves[7].move, true), "b8a8");
    }

    // The same text without the Variant tag is standard chess, where the
    // rights do not hold and O-O-O is illegal.
    std::ifstream again(QUILLORN_TEST_DATA "/pgn/analyse_chess960.pgn");
    std::string text(std::istreambuf_iterator<char>(again), {});
    for (std::size_t at; (at = text.find("[Variant")) != std::string::npos;)
        text.erase(at, text.find('\n', at) - at + 1);
    std::istringstream standard(text);
    const std::vector<pgn::PgnGame> plain = pgn::readPgn(standard);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_FALSE(plain[0].chess960);
    EXPECT_EQ(plain[0].error, "game 1, ply 7: illegal move O-O-O");
}
