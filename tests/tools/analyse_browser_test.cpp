// Drives a written report page in Debian's chromium (playwright-core, see
// tests/browser): arrow keys, Home and End, clicks on moves, chart points,
// the flip button, the game selector and the index, and after each step the
// game shown and the FEN, orientation, played-move marks, best-move arrow,
// evaluation bar and engine line of every board, against positions the
// chess library plays out from the PGN file itself.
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
    int shown;  // the game on view, 1-based
};

std::string click(const std::string& selector) {
    std::string escaped;
    for (const char c : selector) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "{\"click\":\"" + escaped + "\"}";
}

std::string key(const std::string& name) {
    return "{\"key\":\"" + name + "\"}";
}

std::string selectGame(int game) {
    return "{\"select\":\"select.game-select\",\"value\":\"" + std::to_string(game) + "\"}";
}

TEST(AnalyseBrowser, KeysClicksFlipAndTheSelectorMoveTheGameOnView) {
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
    const std::array<bool, 3> third = {false, false, true};
    const std::vector<Step> steps = {
        {key("ArrowRight"), {1, 0, 0}, {}, 1},
        {key("ArrowRight"), {2, 0, 0}, {}, 1},
        {key("ArrowLeft"), {1, 0, 0}, {}, 1},
        {key("End"), {5, 0, 0}, {}, 1},
        {key("ArrowRight"), {5, 0, 0}, {}, 1},  // stays on the last ply
        {click(game1 + "table.moves td[data-ply=\"3\"]"), {3, 0, 0}, {}, 1},
        {click(game1 + "rect.ply-hit[data-ply=\"4\"]"), {4, 0, 0}, {}, 1},
        {selectGame(3), {4, 0, 0}, {}, 3},
        {click(game3 + "table.moves td[data-ply=\"1\"]"), {4, 0, 1}, {}, 3},
        {key("ArrowRight"), {4, 0, 2}, {}, 3},  // keys follow the game on view
        {click(game3 + "button.flip"), {4, 0, 2}, third, 3},
        {key("ArrowLeft"), {4, 0, 1}, third, 3},
        {key("Home"), {4, 0, 0}, third, 3},
        {click("table.index tr[data-game=\"1\"]"), {4, 0, 0}, third, 1},  // kept its ply
        {key("ArrowRight"), {5, 0, 0}, third, 1},
        {click(game1 + "rect.ply-hit[data-ply=\"0\"]"), {0, 0, 0}, third, 1},
        {key("ArrowRight"), {1, 0, 0}, third, 1},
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

    // Every move cell's position, as the chess library plays the game out.
    std::size_t cells = 0;
    for (const JsonValue& cell : states[0]["cells"].array()) {
        const auto g = static_cast<std::size_t>(cell["game"].number()) - 1;
        const auto ply = static_cast<std::size_t>(cell["ply"].number());
        ASSERT_LT(g, fens.size());
        ASSERT_LT(ply, fens[g].size());
        EXPECT_EQ(cell["fen"].text(), fens[g][ply]) << "game " << g + 1 << ", ply " << ply;
        ++cells;
    }
    EXPECT_EQ(cells, 5u + 1u + 2u);

    for (std::size_t s = 0; s < states.size(); ++s) {
        const JsonValue& state = states[s];
        const std::array<int, 3> plies = s == 0 ? std::array<int, 3>{} : steps[s - 1].plies;
        const std::array<bool, 3> flipped = s == 0 ? std::array<bool, 3>{} : steps[s - 1].flipped;
        const int shown = s == 0 ? 1 : steps[s - 1].shown;
        SCOPED_TRACE("after step " + std::to_string(s) + ": " +
                     (s == 0 ? "load" : steps[s - 1].action));
        const JsonValue::Array& boards = state["boards"].array();
        ASSERT_EQ(boards.size(), 3u);
        std::vector<double> current;
        for (std::size_t g = 0; g < 3; ++g) {
            SCOPED_TRACE("game " + std::to_string(g + 1));
            const JsonValue& board = boards[g];
            const JsonValue::Array& entries = analysis["games"][g]["plies"].array();
            const int ply = plies[g];
            EXPECT_EQ(board["shown"].value == JsonValue{true}.value,
                      static_cast<int>(g) + 1 == shown);
            EXPECT_EQ(board["fen"].text(), fens[g][ply]);
            EXPECT_EQ(board["pieces"].number(), pieceCount(fens[g][ply]));
            EXPECT_EQ(board["orientation"].text(), flipped[g] ? "black" : "white");
            EXPECT_EQ(board["corner"].text(), flipped[g] ? "h8" : "a1");
            // The bar: white's expected score of the position on the board.
            const double expected = ply == 0 ? entries[0]["expectedScore"].number()
                                             : entries[ply - 1]["expectedScoreAfter"].number();
            EXPECT_NEAR(board["barExpected"].number(), expected, 1e-9);
            EXPECT_FALSE(board["barEval"].text().empty());
            // The engine's line from the position on the board.
            if (static_cast<std::size_t>(ply) < entries.size()) {
                EXPECT_NE(board["line"].text().find(entries[ply]["bestLine"][0].text()),
                          std::string::npos)
                    << board["line"].text();
            }
            if (ply == 0) {
                EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(board["arrow"].value));
                EXPECT_EQ(board["played"].number(), 0);
                EXPECT_EQ(board["caption"].text(), "Start position.");
                continue;
            }
            current.push_back(ply);
            const JsonValue& entry = entries[ply - 1];
            EXPECT_EQ(board["arrow"].text(), entry["bestMove"].text());
            EXPECT_EQ(board["played"].number(), 2);  // the move's two squares
            EXPECT_EQ(board["judgement"].value == JsonValue{true}.value,
                      !std::holds_alternative<std::nullptr_t>(entry["judgement"].value));
            EXPECT_NE(board["caption"].text().find(entry["move"].text()), std::string::npos)
                << board["caption"].text();
        }
        std::vector<double> cellsShown;
        for (const JsonValue& cell : state["current"].array()) cellsShown.push_back(cell.number());
        EXPECT_EQ(cellsShown, current) << "the highlighted moves";
    }
    // Qg8+ throws the queen away: the fourth ply of the first game.
    EXPECT_EQ(analysis["games"][0]["plies"][3]["judgement"].text(), "blunder");
}

}  // namespace
