#include "tools/analyse/report_html.h"

#include <cstdio>
#include <sstream>

#include "latent/report.h"
#include "tools/analyse/analysis_json.h"
#include "tools/analyse/board_script.h"
#include "tools/analyse/svg_charts.h"
#include "tools/analyse/wording.h"

namespace analyse {

namespace {

constexpr const char* Style = R"(
body { font-family: sans-serif; margin: 24px; color: #222; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 36px; }
table { border-collapse: collapse; font-size: 12px; margin-top: 12px; }
th, td { border: 1px solid #ccc; padding: 2px 6px; text-align: right; }
th { background: #eee; } td.move, td.player { text-align: left; font-weight: bold; }
table.moves tbody tr { cursor: pointer; } table.moves tbody tr:hover td { background: #f2f6fb; }
tr.inaccuracy td { background: #fdf6d8; } tr.mistake td { background: #fde9d4; }
tr.blunder td { background: #fde0e0; } tr.blunder td.move { color: #b00; }
table.moves tbody tr.current td { background: #cfe0f5; }
.viewer { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; margin-top: 12px; }
.board-box { width: 360px; }
svg.board { display: block; width: 360px; height: 360px; user-select: none;
  font-family: "DejaVu Sans", "Noto Sans Symbols2", "Segoe UI Symbol", "Apple Symbols", sans-serif; }
.controls { margin-top: 6px; display: flex; gap: 4px; }
.controls button { font-size: 13px; padding: 2px 8px; }
.board-caption { font-size: 13px; min-height: 34px; margin: 6px 0 0; }
.viewer .eval-box { flex: 1; min-width: 420px; max-width: 560px; }
.viewer .eval-box svg { width: 100%; height: auto; margin: 0; }
.chart { display: block; margin: 8px 0; }
rect.ply-hit { cursor: pointer; }
.error { color: #b00; } .note { color: #555; font-size: 13px; }
)";

// Centipawns with a sign, "#N" for a mate, or the end of the game.
std::string evalText(const PositionAnalysis& p) {
    char text[16];
    if (p.bestMove == "0000") return p.mate ? "checkmate" : "stalemate";
    if (p.mate) {
        std::snprintf(text, sizeof text, "#%d", *p.mate);
    } else {
        std::snprintf(text, sizeof text, "%+d", p.evalCp);
    }
    return text;
}

// The evaluation after a move: the end of the game, or the played move's score.
std::string evalAfterText(const PlyAnalysis& ply, const PositionAnalysis& next) {
    if (next.bestMove == "0000") return evalText(next);
    PositionAnalysis scored;
    scored.evalCp = ply.after.cp;
    scored.mate = ply.after.mate;
    return evalText(scored);
}

std::string threshold(double loss) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", loss);
    return text;
}

std::string pair(const std::array<float, 2>& v) {
    return quillorn::formatGeneral(v[0], 6) + " / " + quillorn::formatGeneral(v[1], 6);
}

std::string oneDecimal(const std::optional<double>& v) {
    if (!v) return "–";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *v);
    return text;
}

// "12." for a white move, "12..." for a black one: the full-move field of
// the position after the move counts black's moves.
std::string moveNumber(const PlyAnalysis& ply) {
    std::istringstream fields(ply.fenAfter);
    std::string skip;
    int number = 1;
    for (int i = 0; i < 5; ++i) fields >> skip;
    fields >> number;
    return ply.whiteMoved ? std::to_string(number) + "." : std::to_string(number - 1) + "...";
}

std::string playersTable(const GameAnalysis& game) {
    std::string html =
        "<table class=\"players\"><thead><tr><th>Player</th><th>Accuracy</th>"
        "<th>Average centipawn loss</th><th>Inaccuracies ?!</th><th>Mistakes ?</th>"
        "<th>Blunders ?\?</th></tr></thead><tbody>";
    for (const bool white : {true, false}) {
        const PlayerSummary p = playerSummary(game, white);
        const std::string name = game.game->tag(white ? "White" : "Black");
        html += "<tr class=\"player\"><td class=\"player\">" +
                std::string(white ? "White" : "Black") +
                (name.empty() || name == "?" ? "" : ": " + htmlEscape(name)) + "</td><td>" +
                oneDecimal(p.accuracy) + "</td><td>" + oneDecimal(p.acpl) + "</td><td>" +
                std::to_string(p.inaccuracies) + "</td><td>" + std::to_string(p.mistakes) +
                "</td><td>" + std::to_string(p.blunders) + "</td></tr>";
    }
    return html + "</tbody></table>";
}

std::string moveTable(const GameAnalysis& game) {
    std::string html =
        "<table class=\"moves\"><thead><tr><th>Ply</th><th>Move</th><th>Judgement</th>"
        "<th>Eval</th><th>Best</th><th>Loss (cp)</th><th>Material W/B</th>"
        "<th>King danger W/B</th><th>Passed pawns W/B</th><th>Mobility W/B</th><th>Drift</th>"
        "<th>Window</th></tr></thead><tbody>";
    for (std::size_t i = 0; i < game.plies.size(); ++i) {
        const PlyAnalysis& ply = game.plies[i];
        const PositionAnalysis& p = ply.before;
        const PositionAnalysis& after =
            i + 1 < game.plies.size() ? game.plies[i + 1].before : game.lastPosition;
        const char* judgement = judgementName(ply.judgement);
        const std::string label = moveNumber(ply) + " " + ply.san + judgementSuffix(ply.judgement);
        html += judgement != nullptr ? "<tr class=\"" + std::string(judgement) + "\"" : "<tr";
        html += " data-ply=\"" + std::to_string(i + 1) + "\" data-fen=\"" +
                htmlEscape(ply.fenAfter) + "\" data-move=\"" + ply.uci + "\" data-best=\"" +
                htmlEscape(p.bestMove) + "\" data-best-san=\"" + htmlEscape(p.bestMoveSan) +
                "\" data-label=\"" + htmlEscape(label) + "\" data-judgement=\"" +
                (judgement != nullptr ? judgement : "") + "\" data-eval=\"" +
                htmlEscape(evalAfterText(ply, after)) + "\"><td>" + std::to_string(i + 1) +
                "</td><td class=\"move\">" + htmlEscape(label) + "</td><td>" +
                (judgement != nullptr ? judgement : "") + "</td><td>" + evalText(p) + "</td><td>" +
                htmlEscape(p.bestMoveSan) + "</td><td>" + std::to_string(ply.moverLossCp) + "</td>";
        for (int c = 0; c < 4; ++c) html += "<td>" + pair(p.concepts[c]) + "</td>";
        html += "<td>" + quillorn::formatGeneral(p.driftMse, 4) + "</td><td>" +
                std::to_string(p.windowCp) + "</td></tr>";
    }
    return html + "</tbody></table>";
}

std::string viewer(const GameAnalysis& game) {
    return "<div class=\"viewer\"><div class=\"board-box\"><svg class=\"board\" "
           "xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 360 360\" data-fen=\"" +
           htmlEscape(game.game->startFen) +
           "\" data-orientation=\"white\" role=\"img\" aria-label=\"board\"></svg>"
           "<div class=\"controls\"><button type=\"button\" data-step=\"first\" "
           "title=\"start (Home)\">|&lt;</button><button type=\"button\" data-step=\"prev\" "
           "title=\"back (left arrow)\">&lt;</button><button type=\"button\" data-step=\"next\" "
           "title=\"forward (right arrow)\">&gt;</button><button type=\"button\" "
           "data-step=\"last\" title=\"end (End)\">&gt;|</button><button type=\"button\" "
           "class=\"flip\" data-step=\"flip\">Flip board</button></div>"
           "<p class=\"board-caption\">Start position.</p></div><div class=\"eval-box\">" +
           evaluationChart(game) + "</div></div>";
}

std::string gameSection(const GameAnalysis& game) {
    const pgn::PgnGame& g = *game.game;
    const std::string title = gameTitle(g);
    std::string html = "<section class=\"game\" data-game=\"" + std::to_string(g.number) +
                       "\"><h2>Game " + std::to_string(g.number) +
                       (title.empty() ? "" : ": " + htmlEscape(title)) + " (" +
                       htmlEscape(g.result) + ")</h2>";
    if (!g.tags.empty()) {
        html += "<p class=\"note\">";
        for (const pgn::Tag& t : g.tags) {
            html += htmlEscape(t.name) + ": " + htmlEscape(t.value) + " &nbsp; ";
        }
        html += "</p>";
    }
    if (!g.error.empty()) html += "<p class=\"error\">" + htmlEscape(g.error) + "</p>";
    html +=
        "<p class=\"note\">" + counted(static_cast<long long>(game.plies.size()), "ply", "plies");
    if (!game.plies.empty()) {
        int judged[4] = {};
        for (const PlyAnalysis& p : game.plies) ++judged[static_cast<int>(p.judgement)];
        html += ": " + counted(judged[1], "inaccuracy", "inaccuracies") + ", " +
                counted(judged[2], "mistake", "mistakes") + ", " +
                counted(judged[3], "blunder", "blunders");
    }
    html += ".</p>";
    if (!game.plies.empty()) {
        html += playersTable(game) + viewer(game) + conceptCharts(game) + driftChart(game) +
                moveTable(game);
    }
    return html + "</section>";
}

}  // namespace

std::string htmlEscape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string reportHtml(const std::vector<GameAnalysis>& games, const AnalysisSettings& settings,
                       const std::string& settingsText) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Quillorn analysis</title><style>";
    html += Style;
    html += "</style></head><body><h1>Quillorn analysis</h1><p class=\"note\">" +
            counted(static_cast<long long>(games.size()), "game", "games") + ", " +
            htmlEscape(settingsText) +
            ". Evaluations in centipawns from white's point of view (#N: mate in N moves, "
            "negative when black mates). A move is an inaccuracy ?!, a mistake ? or a blunder ?? "
            "when it gives away " +
            threshold(InaccuracyLoss) + ", " + threshold(MistakeLoss) + " or " +
            threshold(BlunderLoss) +
            " of the mover's expected score (win + draw / 2 by the engine's win/draw/loss "
            "model) against the engine's best move; a player's accuracy is the mean over their "
            "moves of 100 · (1 − loss)<sup>4</sup>, each weighted by what was at stake. The "
            "board shows the position after the selected "
            "ply with the played move shaded and the engine's best move in the position before "
            "it as a green arrow: click a move or the evaluation chart, or step with ← → "
            "(Home, End) the board last clicked. Concepts read from the evaluation network's "
            "latent, white / black; drift and window from the engine's latent forecast.</p>\n";
    for (const GameAnalysis& game : games) html += gameSection(game) + "\n";
    html += "<script type=\"application/json\" id=\"analysis\">" + analysisJson(games, settings) +
            "</script>\n<script>" + std::string(BoardScript) + "</script>\n</body></html>\n";
    return html;
}

}  // namespace analyse
