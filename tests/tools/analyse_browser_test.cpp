// Drives a written report page in Debian's chromium (playwright-core, see
// tests/browser): arrow keys, Home and End, clicks on move rows, chart points
// and the flip button, and after each step the FEN, orientation, played-move
// marks and best-move arrow of every board, against positions the chess
// library plays out from the PGN file itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chess/board.h"
#include "chess/fen.h"
#include "chess/makemove.h"
#include "support/chromium.h"
#include "support/json_value.h"
#include "tools/pgn/pgn_reader.h"

namespace {

using quillorn::test::JsonValue;

const std::string Fixture = QUILLORN_TEST_DATA "/pgn/analyse_fixture.pgn";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string output(const std::string& command, int& status) {
    std::string text;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

// Per game the FEN after 0, 1, 2, ... plies.
std::vector<std::vector<std::string>> playedOut(const std::vector<pgn::PgnGame>& games) {
    std::vector<std::vector<std::string>> out;
    for (const pgn::PgnGame& game : games) {
        chess::Board board;
        chess::setFen(board, game.startFen);
        out.push_back({chess::toFen(board)});
        for (const pgn::PgnMove& m : game.moves) {
            chess::makeMove(board, m.move);
            out.back().push_back(chess::toFen(board));
        }
    }
    return out;
}

std::size_t pieceCount(const std::string& fen) {
    std::size_t n = 0;
    for (const char c : fen.substr(0, fen.find(' ')))
        n += std::isalpha(static_cast<unsigned char>(c)) != 0;
    return n;
}

struct Step {
    std::string action;  // a JSON object for the driver
    std::array<int, 3> plies;
    std::array<bool, 3> flipped;
};

std::string click(const std::string& selector) {
    std::string escaped;
    for (const char c : selector) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "{\"click\":\"" + escaped + "\"}";
}

std::string key(const std::string& name) {
    return "{\"key\":\"" + name + "\"}";
}

TEST(AnalyseBrowser, KeysClicksAndFlipMoveTheBoardThatWasClickedLast) {
    const std::string chromium = quillorn::test::findChromium();
    if (chromium.empty()) {
        GTEST_SKIP() << "chromium is not installed (Debian: apt-get install chromium, or "
                        "tools/install-deps.sh --tests); the report page was not driven";
    }
    int status = -1;
    output("command -v node >/dev/null 2>&1", status);
    if (status != 0) {
        GTEST_SKIP() << "node is not installed (tools/install-deps.sh --tests); the report "
                        "page was not driven";
    }
    const std::filesystem::path driver = QUILLORN_BROWSER_DIR "/drive_page.mjs";
    if (!std::filesystem::exists(QUILLORN_BROWSER_DIR "/node_modules/playwright-core")) {
        GTEST_SKIP() << "playwright-core is not installed in " QUILLORN_BROWSER_DIR
                        " (tools/install-deps.sh --tests); the report page was not driven";
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "quillorn_analyse_browser";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path page = dir / "report.html";
    const std::string analyse = std::string(QUILLORN_TOOL_quillorn_analyse) + " --pgn " + Fixture +
                                " --depth 3 --out " + page.string() + " 2> " +
                                (dir / "analyse.txt").string();
    ASSERT_EQ(std::system(analyse.c_str()), 0) << readFile(dir / "analyse.txt");

    std::ifstream pgnFile(Fixture);
    const std::vector<pgn::PgnGame> games = pgn::readPgn(pgnFile);
    const auto fens = playedOut(games);
    ASSERT_EQ(fens.size(), 3u);
    ASSERT_EQ(fens[0].size(), 6u);  // 5 plies
    ASSERT_EQ(fens[2].size(), 3u);  // 2 plies before the bad move
    const std::string html = readFile(page);
    const std::string open = "<script type=\"application/json\" id=\"analysis\">";
    const std::size_t from = html.find(open) + open.size();
    const JsonValue analysis =
        quillorn::test::parseJson(html.substr(from, html.find("</script>", from) - from));

    const std::string game1 = "section.game[data-game=\"1\"] ";
    const std::string game3 = "section.game[data-game=\"3\"] ";
    const std::vector<Step> steps = {
        {key("ArrowRight"), {1, 0, 0}, {}},  // before any click: the first game's board
        {key("ArrowRight"), {2, 0, 0}, {}},
        {key("ArrowLeft"), {1, 0, 0}, {}},
        {key("End"), {5, 0, 0}, {}},
        {key("ArrowRight"), {5, 0, 0}, {}},  // stays on the last ply
        {click(game1 + "table.moves tr[data-ply=\"3\"]"), {3, 0, 0}, {}},
        {click(game1 + "rect.ply-hit[data-ply=\"4\"]"), {4, 0, 0}, {}},
        {click(game3 + "table.moves tr[data-ply=\"1\"]"), {4, 0, 1}, {}},
        {key("ArrowRight"), {4, 0, 2}, {}},  // now the third game's board
        {click(game3 + "button.flip"), {4, 0, 2}, {false, false, true}},
        {key("ArrowLeft"), {4, 0, 1}, {false, false, true}},
        {key("Home"), {4, 0, 0}, {false, false, true}},
        {click(game1 + "rect.ply-hit[data-ply=\"0\"]"), {0, 0, 0}, {false, false, true}},
        {key("ArrowRight"), {1, 0, 0}, {false, false, true}},
    };
    std::string actions = "[";
    for (const Step& s : steps) actions += (actions.size() > 1 ? "," : "") + s.action;
    actions += "]";
    const std::string command = "QUILLORN_CHROMIUM=" + chromium + " timeout 120 node " +
                                driver.string() + " " + page.string() + " " +
                                (dir / "profile").string() + " '" + actions + "' 2>&1";
    const std::string lines = output(command, status);
    ASSERT_EQ(status, 0) << lines;

    std::istringstream in(lines);
    std::vector<JsonValue> states;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '{') states.push_back(quillorn::test::parseJson(line));
    }
    ASSERT_EQ(states.size(), steps.size() + 1) << lines;
    for (std::size_t s = 0; s < states.size(); ++s) {
        const JsonValue& state = states[s];
        const std::array<int, 3> plies = s == 0 ? std::array<int, 3>{} : steps[s - 1].plies;
        const std::array<bool, 3> flipped = s == 0 ? std::array<bool, 3>{} : steps[s - 1].flipped;
        SCOPED_TRACE("after step " + std::to_string(s) + ": " +
                     (s == 0 ? "load" : steps[s - 1].action));
        const JsonValue::Array& boards = state["boards"].array();
        ASSERT_EQ(boards.size(), 3u);
        std::vector<double> current;
        for (std::size_t g = 0; g < 3; ++g) {
            SCOPED_TRACE("game " + std::to_string(g + 1));
            const JsonValue& board = boards[g];
            const int ply = plies[g];
            EXPECT_EQ(board["fen"].text(), fens[g][ply]);
            EXPECT_EQ(board["pieces"].number(), pieceCount(fens[g][ply]));
            EXPECT_EQ(board["orientation"].text(), flipped[g] ? "black" : "white");
            EXPECT_EQ(board["corner"].text(), flipped[g] ? "h8" : "a1");
            if (ply == 0) {
                EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(board["arrow"].value));
                EXPECT_EQ(board["played"].number(), 0);
                EXPECT_EQ(board["caption"].text(), "Start position.");
                continue;
            }
            current.push_back(ply);
            const JsonValue& entry = analysis["games"][g]["plies"][ply - 1];
            EXPECT_EQ(board["arrow"].text(), entry["bestMove"].text());
            EXPECT_EQ(board["played"].number(), 2);  // the move's two squares
            EXPECT_EQ(board["judgement"].value == JsonValue{true}.value,
                      !std::holds_alternative<std::nullptr_t>(entry["judgement"].value));
            EXPECT_NE(board["caption"].text().find(entry["move"].text()), std::string::npos)
                << board["caption"].text();
        }
        std::vector<double> rows;
        for (const JsonValue& row : state["current"].array()) rows.push_back(row.number());
        EXPECT_EQ(rows, current) << "the highlighted move rows";
    }
    // Qg8+ throws the queen away: the fourth ply of the first game.
    EXPECT_EQ(analysis["games"][0]["plies"][3]["judgement"].text(), "blunder");
}

}  // namespace
