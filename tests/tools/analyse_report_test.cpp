// Runs quillorn_analyse on a small PGN file as a user would and reads the
// page it writes: the embedded JSON and the marked blunders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/json_value.h"
#include "tools/analyse/game_analysis.h"
#include "tools/pgn/pgn_reader.h"

namespace {

using quillorn::test::JsonValue;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string embeddedJson(const std::string& html) {
    const std::string open = "<script type=\"application/json\" id=\"analysis\">";
    const std::size_t from = html.find(open);
    if (from == std::string::npos) return {};
    const std::size_t start = from + open.size();
    return html.substr(start, html.find("</script>", start) - start);
}

struct AnalyseRun {
    int status;
    std::string html;
    std::string errors;
};

AnalyseRun runAnalyse(const std::string& arguments, const std::filesystem::path& out) {
    const std::filesystem::path dir = out.parent_path().parent_path();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path errPath = dir / "stderr.txt";
    const std::string command = std::string(QUILLORN_TOOL_quillorn_analyse) + " " + arguments +
                                " --out " + out.string() + " 2> " + errPath.string();
    const int status = std::system(command.c_str());
    return {status, readFile(out), readFile(errPath)};
}

TEST(AnalyseReport, EmbedsOneEntryPerPlyWithWhitesPointOfView) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "quillorn_analyse_test" / "nested" / "r.html";
    const AnalyseRun run = runAnalyse(
        "--pgn " QUILLORN_TEST_DATA "/pgn/analyse_fixture.pgn --depth 5 --threads 2", out);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("game 3, ply 3: illegal move Ke3"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("game 3/3"), std::string::npos) << "no progress line per game";

    const JsonValue doc = quillorn::test::parseJson(embeddedJson(run.html));
    const JsonValue::Array& games = doc["games"].array();
    ASSERT_EQ(games.size(), 3u);

    const std::vector<std::vector<std::string>> moves = {
        {"h6", "Qd8+", "Kh7", "Qg8+", "Kxg8"}, {"Ra8#"}, {"e4", "e5"}};
    for (std::size_t g = 0; g < games.size(); ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        const JsonValue::Array& plies = games[g]["plies"].array();
        ASSERT_EQ(plies.size(), moves[g].size());
        for (std::size_t i = 0; i < plies.size(); ++i) {
            const JsonValue& ply = plies[i];
            EXPECT_EQ(ply["move"].text(), moves[g][i]);
            EXPECT_EQ(ply["bestMove"].text().size() >= 4, true);
            const double window = ply["windowCp"].number();
            EXPECT_TRUE(window == 20 || window == 40 || window == 60) << window;
            EXPECT_GE(ply["driftMse"].number(), 0.0);
            EXPECT_GE(ply["swingCp"].number(), 0.0);
            ASSERT_EQ(ply["concepts"].array().size(), 4u);
            for (const JsonValue& pair : ply["concepts"].array())
                EXPECT_EQ(pair.array().size(), 2u);
        }
    }
    EXPECT_EQ(games[0]["headers"]["Event"].text(), "A queen up, then thrown away");

    // Black to move a queen down: still positive, from white's side. The
    // material readout is white's first, black's second.
    const JsonValue::Array& first = games[0]["plies"].array();
    EXPECT_GT(first[0]["evalCp"].number(), 500);
    EXPECT_GT(first[0]["concepts"][0][0].number(), first[0]["concepts"][0][1].number());
    EXPECT_GT(first[3]["evalCp"].number(), 500);
    EXPECT_LT(first[4]["evalCp"].number(), 300);  // the queen hangs
    EXPECT_FALSE(first[0].has("mate"));

    const JsonValue& mate = games[1]["plies"][0];
    EXPECT_EQ(mate["evalCp"].number(), 30000);
    EXPECT_EQ(mate["mate"].number(), 1);
    EXPECT_EQ(mate["bestMove"].text(), "a1a8");

    // Best moves in SAN too; the queen up, only Qg8+ is judged, a blunder,
    // in the JSON, the move table and the chart.
    EXPECT_EQ(mate["bestMoveSan"].text(), "Ra8#");
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("ply " + std::to_string(i + 1));
        EXPECT_FALSE(first[i]["bestMoveSan"].text().empty());
        if (i == 3) {
            EXPECT_EQ(first[i]["judgement"].text(), "blunder");
        } else {
            EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(first[i]["judgement"].value));
        }
    }
    const std::string marked = "<td class=\"ply blunder\" data-ply=\"4\" ";
    std::size_t cells = 0;
    for (const char* judgement : {"inaccuracy", "mistake", "blunder"}) {
        const std::string cell = "<td class=\"ply " + std::string(judgement) + "\"";
        for (std::size_t at = run.html.find(cell); at != std::string::npos;
             at = run.html.find(cell, at + 1)) {
            ++cells;
            EXPECT_EQ(run.html.compare(at, marked.size(), marked), 0);
        }
    }
    EXPECT_EQ(cells, 1u);
    EXPECT_NE(run.html.find("data-label=\"3. Qg8+?\?\""), std::string::npos);
    EXPECT_NE(run.html.find(">Qg8+<span class=\"mark\">?\?</span></td>"), std::string::npos);
    EXPECT_NE(run.html.find("class=\"blunder-mark\""), std::string::npos);

    // White made two moves, one a blunder; black three, none judged.
    const JsonValue& white = games[0]["players"]["white"];
    const JsonValue& black = games[0]["players"]["black"];
    EXPECT_EQ(white["blunders"].number(), 1);
    EXPECT_EQ(white["mistakes"].number() + white["inaccuracies"].number(), 0);
    EXPECT_EQ(
        black["blunders"].number() + black["mistakes"].number() + black["inaccuracies"].number(),
        0);
    EXPECT_LT(white["accuracy"].number(), 75);
    EXPECT_GT(black["accuracy"].number(), 90);
    EXPECT_GT(white["acpl"].number(), 300);  // the queen, on evaluations capped at 1000
    // The mating game has no black move.
    const JsonValue& mated = games[1]["players"]["black"];
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(mated["accuracy"].value));
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(mated["acpl"].value));
    EXPECT_EQ(games[1]["players"]["white"]["accuracy"].number(), 100);

    // Counts and titles read as English, with or without player tags.
    EXPECT_NE(run.html.find("5 plies: 0 inaccuracies, 0 mistakes, 1 blunder."), std::string::npos);
    EXPECT_NE(run.html.find("<h2>Game 2: Back-rank mate (1-0)</h2>"), std::string::npos);
    EXPECT_NE(run.html.find("1 ply: "), std::string::npos);
    EXPECT_NE(run.errors.find("game 1/3: W – B, 5 plies, 0 inaccuracies, 0 mistakes, 1 blunder"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("game 2/3: Back-rank mate, 1 ply,"), std::string::npos) << run.errors;
    // Self-contained: nothing is fetched.
    EXPECT_EQ(run.html.find("src="), std::string::npos);
    EXPECT_EQ(run.html.find("href="), std::string::npos);
}

// The best and the played move are scored in one root search each, with the
// game's moves before it as history: the engine's own move is never judged,
// and a repetition that saves a lost game, or a fifty-move rule that ends a
// won one, is what the engine says it is.
// The move list marks as critical exactly the JSON's balanced plies whose
// swing forecast is large; the fixture's first position is one (both queens
// on the board, their trade on offer), the next, with the queens off, is
// not. The first position's score stands well inside the balanced range at
// every depth from 4 to 12.
TEST(AnalyseReport, MarksBalancedPliesWithALargeSwingForecastAsCritical) {
    const auto out =
        std::filesystem::temp_directory_path() / "quillorn_analyse_critical" / "out" / "r.html";
    const AnalyseRun run =
        runAnalyse("--pgn " QUILLORN_TEST_DATA "/pgn/analyse_critical.pgn --depth 7", out);
    ASSERT_EQ(run.status, 0) << run.errors;
    const JsonValue doc = quillorn::test::parseJson(embeddedJson(run.html));
    const JsonValue::Array& plies = doc["games"][0]["plies"].array();
    ASSERT_EQ(plies.size(), 2u);
    for (std::size_t i = 0; i < plies.size(); ++i) {
        const double swing = plies[i]["swingCp"].number();
        const bool critical = swing >= analyse::CriticalSwingCp &&
                              std::abs(plies[i]["evalCp"].number()) <= analyse::CriticalEvalCp;
        EXPECT_EQ(critical, i == 0) << "ply " << i + 1 << ", swing " << swing;
        const std::string cell = "critical moment: the score may swing by about " +
                                 std::to_string(static_cast<int>(swing)) + " cp\" data-ply=\"" +
                                 std::to_string(i + 1) + "\"";
        EXPECT_EQ(run.html.find(cell) != std::string::npos, critical) << cell;
    }
    std::filesystem::remove_all(out.parent_path().parent_path());
}

TEST(AnalyseReport, MovesAreJudgedAgainstTheSameSearchWithTheGamesHistory) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "quillorn_analyse_history" / "out" / "r.html";
    const AnalyseRun run = runAnalyse(
        "--pgn " QUILLORN_TEST_DATA "/pgn/analyse_history.pgn --depth 8 --threads 2", out);
    ASSERT_EQ(run.status, 0) << run.errors;
    const JsonValue doc = quillorn::test::parseJson(embeddedJson(run.html));
    EXPECT_EQ(doc["search"].text(), "selective");
    const JsonValue::Array& games = doc["games"].array();
    ASSERT_EQ(games.size(), 3u);
    for (std::size_t g = 0; g < games.size(); ++g) {
        for (const JsonValue& ply : games[g]["plies"].array()) {
            SCOPED_TRACE("game " + std::to_string(g + 1) + ", " + ply["move"].text());
            const JsonValue::Array& line = ply["bestLine"].array();
            ASSERT_FALSE(line.empty());
            EXPECT_LE(line.size(), analyse::BestLinePlies);
            EXPECT_EQ(line[0].text(), ply["bestMoveSan"].text());
            if (ply["bestMoveSan"].text() == ply["move"].text()) {
                EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(ply["judgement"].value));
                EXPECT_EQ(ply["evalAfterCp"].number(), ply["evalCp"].number());
            }
        }
    }

    // 4. Qd1 misses the mate and lets black repeat; 4... Kg8 is the third
    // occurrence, a draw, and black's best.
    const JsonValue::Array& repetition = games[1]["plies"].array();
    ASSERT_EQ(repetition.size(), 8u);
    EXPECT_EQ(repetition[6]["judgement"].text(), "blunder");
    EXPECT_EQ(repetition[6]["bestMoveSan"].text(), "Qd8#");
    EXPECT_EQ(repetition[6]["evalAfterCp"].number(), 0);
    const JsonValue& last = repetition[7];
    EXPECT_EQ(last["bestMoveSan"].text(), "Kg8");
    EXPECT_EQ(last["evalAfterCp"].number(), 0);
    EXPECT_FALSE(last.has("mateAfter"));
    const JsonValue& black = games[1]["players"]["black"];
    EXPECT_EQ(
        black["blunders"].number() + black["mistakes"].number() + black["inaccuracies"].number(),
        0);
    EXPECT_EQ(black["accuracy"].number(), 100);

    // With the clock at 99, any move but the mate draws.
    const JsonValue& fifty = games[2]["plies"][0];
    EXPECT_EQ(fifty["bestMoveSan"].text(), "Qa8#");
    EXPECT_EQ(fifty["evalAfterCp"].number(), 0);
    EXPECT_EQ(fifty["judgement"].text(), "blunder");
}

// With tables, positions in them carry the tables' result, and only a move
// that changes it is judged: a drawn ending the network misreads stays
// unjudged, a queen given away for a draw is a blunder.
TEST(AnalyseReport, TablesGiveTheirResultAndJudgeOnlyAChangeOfIt) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "quillorn_analyse_tables" / "out" / "r.html";
    const AnalyseRun run =
        runAnalyse("--pgn " QUILLORN_TEST_DATA
                   "/pgn/analyse_tables.pgn --depth 8 --syzygy " QUILLORN_TEST_DATA "/syzygy",
                   out);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("Syzygy: found"), std::string::npos) << run.errors;
    const JsonValue doc = quillorn::test::parseJson(embeddedJson(run.html));
    const JsonValue::Array& queen = doc["games"][0]["plies"].array();
    ASSERT_EQ(queen.size(), 6u);
    for (std::size_t i = 0; i < queen.size(); ++i) {
        SCOPED_TRACE(queen[i]["move"].text());
        const bool thrown = i == 4;  // 3. Qd7+
        const bool drawn = i == 5;
        EXPECT_EQ(queen[i]["knownResult"].text(), drawn ? "1/2-1/2" : "1-0");
        EXPECT_EQ(queen[i]["knownResultAfter"].text(), thrown || drawn ? "1/2-1/2" : "1-0");
        EXPECT_EQ(queen[i]["evalCp"].number(), drawn ? 0 : 20000);
        if (thrown) {
            EXPECT_EQ(queen[i]["judgement"].text(), "blunder");
        } else {
            EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(queen[i]["judgement"].value));
        }
    }
    for (const JsonValue& ply : doc["games"][1]["plies"].array()) {
        SCOPED_TRACE(ply["move"].text());
        EXPECT_EQ(ply["knownResult"].text(), "1/2-1/2");
        EXPECT_EQ(ply["evalAfterCp"].number(), 0);
        EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(ply["judgement"].value));
    }

    const AnalyseRun missing = runAnalyse(
        "--pgn " QUILLORN_TEST_DATA "/pgn/analyse_tables.pgn --syzygy /nonexistent/tables", out);
    EXPECT_EQ(WEXITSTATUS(missing.status), 1);
    EXPECT_NE(missing.errors.find("--syzygy: Syzygy: no tables found in /nonexistent/tables"),
              std::string::npos)
        << missing.errors;
}

TEST(AnalyseReport, AnalysesChess960GamesAfterAByteOrderMark) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "quillorn_analyse_960" / "out" / "r.html";
    const AnalyseRun run =
        runAnalyse("--pgn " QUILLORN_TEST_DATA "/pgn/analyse_chess960.pgn --depth 4", out);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("illegal"), std::string::npos) << run.errors;
    const JsonValue doc = quillorn::test::parseJson(embeddedJson(run.html));
    ASSERT_EQ(doc["games"].array().size(), 2u);
    for (const JsonValue& game : doc["games"].array()) {
        ASSERT_EQ(game["plies"].array().size(), 8u);
        EXPECT_EQ(game["plies"][6]["move"].text(), "O-O-O");
    }
    // Castling as the engine plays it on such a board: the king takes its rook.
    EXPECT_NE(run.html.find("data-move=\"b1a1\""), std::string::npos);
}

// What follows "[%eval " up to "]": pawns with two decimals or #N.
bool evalWellFormed(const std::string& v) {
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    std::string_view t = v;
    if (!t.empty() && t[0] == '#') t.remove_prefix(1);
    if (!t.empty() && t[0] == '-') t.remove_prefix(1);
    if (v[0] == '#') return digits(t);
    const std::size_t dot = t.find('.');
    return dot != std::string_view::npos && digits(t.substr(0, dot)) &&
           t.substr(dot + 1).size() == 2 && digits(t.substr(dot + 1));
}

TEST(AnalyseReport, AnnotatedPgnReadsBackWithTheSameGames) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "quillorn_analyse_pgn_test" / "out" / "r.html";
    const std::filesystem::path pgnOut = out.parent_path() / "annotated.pgn";
    const AnalyseRun run =
        runAnalyse("--pgn " QUILLORN_TEST_DATA "/pgn/analyse_fixture.pgn --depth 3 --pgn-out " +
                       pgnOut.string(),
                   out);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string text = readFile(pgnOut);

    std::ifstream original(QUILLORN_TEST_DATA "/pgn/analyse_fixture.pgn");
    std::istringstream annotated(text);
    const std::vector<pgn::PgnGame> before = pgn::readPgn(original);
    const std::vector<pgn::PgnGame> after = pgn::readPgn(annotated);
    ASSERT_EQ(after.size(), before.size()) << text;
    for (std::size_t g = 0; g < before.size(); ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        EXPECT_EQ(after[g].error, "");
        EXPECT_EQ(after[g].startFen, before[g].startFen);
        EXPECT_EQ(after[g].result, before[g].result);
        ASSERT_EQ(after[g].moves.size(), before[g].moves.size());
        for (std::size_t i = 0; i < before[g].moves.size(); ++i) {
            EXPECT_EQ(after[g].moves[i].san, before[g].moves[i].san);
        }
        ASSERT_EQ(after[g].tags.size(), before[g].tags.size() + 1);
        EXPECT_EQ(after[g].tag("Event"), before[g].tag("Event"));
        EXPECT_EQ(after[g].tag("Annotator"), "Quillorn, depth 3, selective search");
    }

    // An evaluation after every move but the mate, and one in the variation
    // of the blunder, which carries its NAG.
    std::size_t evals = 0;
    for (std::size_t at = text.find("[%eval "); at != std::string::npos;
         at = text.find("[%eval ", at + 1)) {
        ++evals;
        const std::size_t from = at + 7;
        const std::string value = text.substr(from, text.find(']', from) - from);
        EXPECT_TRUE(evalWellFormed(value)) << value;
    }
    EXPECT_EQ(evals, 5u + 0u + 2u + 1u) << text;
    const std::size_t blunder = text.find("3. Qg8+?? {[%eval ");
    ASSERT_NE(blunder, std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '?'), 2) << "only Qg8+ is judged";
    const std::size_t variation = text.find("(3. ", blunder);
    ASSERT_NE(variation, std::string::npos) << text;
    EXPECT_NE(text.find("3... Kxg8", variation), std::string::npos) << text;
    const std::string h6 = "1... h6 {[%eval ";
    ASSERT_NE(text.find(h6), std::string::npos) << text;
    EXPECT_GT(std::stod(text.substr(text.find(h6) + h6.size())), 5.0)
        << "a queen up, from white's view";
    EXPECT_NE(text.find("1. Ra8# 1-0"), std::string::npos) << text;
    EXPECT_NE(text.find("{analysis stopped: game 3, ply 3: illegal move Ke3} *"), std::string::npos)
        << text;
}

TEST(AnalyseReport, BlunderLossIsTheMoversOnCappedEvaluations) {
    struct Case {
        int before, after;
        bool whiteMoved;
        int loss;
    };
    const Case cases[] = {
        {100, -60, true, 160},     {-100, 60, false, 160},       {50, 80, true, 0},
        {80, 50, false, 0},        {30000, 900, true, 100},      {1500, 1200, true, 0},
        {-200, -30000, true, 800}, {-30000, 30000, false, 2000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(analyse::moverLoss(c.before, c.after, c.whiteMoved), c.loss)
            << c.before << " -> " << c.after << (c.whiteMoved ? " white" : " black");
    }
}

// Two blunders from a level game, then thirty moves of a lost one that give
// nothing more away: the lost phase must not lift the loser's accuracy to
// that of a player without a blunder.
TEST(AnalyseReport, ALongDecidedPhaseDoesNotInflateAccuracy) {
    pgn::PgnGame game;
    analyse::GameAnalysis analysis{&game, {}, {}};
    const auto add = [&](double whiteExpectedBefore, double loss) {
        analyse::PlyAnalysis white;
        white.expectedBefore = whiteExpectedBefore;
        white.expectedLoss = loss;
        white.judgement = analyse::judge(loss);
        analysis.plies.push_back(white);
        analyse::PlyAnalysis black;
        black.whiteMoved = false;
        black.expectedBefore = whiteExpectedBefore - loss;
        analysis.plies.push_back(black);
    };
    add(0.5, 0.3);
    add(0.45, 0.4);
    for (int i = 0; i < 30; ++i) add(0.03, 0);
    const analyse::PlayerSummary loser = analyse::playerSummary(analysis, true);
    EXPECT_EQ(loser.blunders, 2);
    ASSERT_TRUE(loser.accuracy);
    EXPECT_LT(*loser.accuracy, 75);  // the plain mean is 95
    EXPECT_NEAR(*analyse::playerSummary(analysis, false).accuracy, 100, 1e-9);
}

TEST(AnalyseReport, JudgementsAndAccuracyFollowTheEnginesWinDrawLossModel) {
    constexpr int Full = 78;  // the material of the start position
    EXPECT_DOUBLE_EQ(analyse::expectedScore(0, Full), 0.5);
    EXPECT_DOUBLE_EQ(analyse::expectedScore(0, 10), 0.5);
    EXPECT_DOUBLE_EQ(analyse::expectedScore(analyse::MateEvalCp, Full), 1.0);
    EXPECT_DOUBLE_EQ(analyse::expectedScore(-analyse::MateEvalCp, 3), 0.0);
    EXPECT_DOUBLE_EQ(analyse::expectedScore(20000, 3), 1.0);  // a table win
    // Symmetric, and a pawn's worth is worth less with little material left.
    EXPECT_NEAR(analyse::expectedScore(218, Full) + analyse::expectedScore(-218, Full), 1.0,
                0.0011);
    EXPECT_GT(analyse::expectedScore(218, Full), analyse::expectedScore(218, 10));

    struct Case {
        int before, after;
        bool whiteMoved;
        analyse::Judgement judgement;
    };
    using analyse::Judgement;
    const Case cases[] = {
        {0, -70, true, Judgement::None},
        {0, -100, true, Judgement::Inaccuracy},
        {0, -150, true, Judgement::Inaccuracy},
        {0, -190, true, Judgement::Mistake},
        {0, -280, true, Judgement::Mistake},
        {0, -320, true, Judgement::Blunder},
        {0, 320, false, Judgement::Blunder},
        {0, 320, true, Judgement::None},
        // Decided positions: a won game stays won, a mate missed for +900 is
        // no error, one thrown away for a level game is a blunder.
        {1500, 900, true, Judgement::None},
        {30000, 900, true, Judgement::None},
        {30000, 0, true, Judgement::Blunder},
        {-30000, -800, false, Judgement::None},
        {-800, -30000, false, Judgement::None},
        {300, -30000, true, Judgement::Blunder},
    };
    for (const Case& c : cases) {
        const double loss = analyse::expectedScoreLoss(c.before, c.after, c.whiteMoved, Full);
        EXPECT_EQ(analyse::judge(loss), c.judgement)
            << c.before << " -> " << c.after << (c.whiteMoved ? " white" : " black") << ": "
            << loss;
        EXPECT_GE(loss, 0.0);
    }
    EXPECT_DOUBLE_EQ(analyse::moveAccuracy(0), 100);
    EXPECT_NEAR(analyse::moveAccuracy(analyse::InaccuracyLoss), 71.6, 0.1);
    EXPECT_DOUBLE_EQ(analyse::moveAccuracy(1), 0);
    // A level position counts in full, a decided one hardly, unless the move
    // threw it away.
    EXPECT_DOUBLE_EQ(analyse::moveWeight(0.5, 0), 1);
    EXPECT_LT(analyse::moveWeight(0.99, 0.01), 0.05);
    EXPECT_DOUBLE_EQ(analyse::moveWeight(0.99, 0.5), 0.5);
    EXPECT_STREQ(analyse::judgementSuffix(Judgement::Inaccuracy), "?!");
    EXPECT_STREQ(analyse::judgementSuffix(Judgement::Mistake), "?");
    EXPECT_STREQ(analyse::judgementSuffix(Judgement::Blunder), "??");
}

}  // namespace
