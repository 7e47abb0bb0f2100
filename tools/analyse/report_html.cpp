/*
 * Turns finished analyses into the text of one HTML page by joining strings. reportHtml writes the
 * style, the explanatory note, an index when there are several games, a section per game, and last
 * the JSON and the script. A section puts together the players' table, the viewer and the network
 * readouts; the move cells and the empty board element carry their positions in data attributes,
 * which is how the page gets what it shows for a ply. Ply 0 is the start and ply k the position
 * after k moves, a numbering shared with the evaluation chart. The functions keep no state and
 * only read the analysis.
 */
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

// The class names have to match those the functions below write into the markup. The evaluation
// bar is 360 pixels high like the board beside it, so change the two sizes together.
constexpr const char* Style = R"(
body { font-family: sans-serif; margin: 20px 24px; color: #222; background: #f4f3f0; }
h1 { font-size: 21px; margin: 0 0 6px; } h2 { font-size: 18px; margin: 18px 0 8px; }
table { border-collapse: collapse; font-size: 13px; }
th, td { padding: 2px 8px; text-align: right; }
th { background: #e6e4df; font-weight: 600; }
.note { color: #555; font-size: 13px; max-width: 1100px; } .error { color: #b00; }
.picker { margin: 10px 0; font-size: 14px; } .picker select { font-size: 14px; }
table.index { margin: 6px 0 10px; background: #fff; }
table.index td, table.index th { border-bottom: 1px solid #e2e0da; }
table.index tbody tr { cursor: pointer; } table.index tbody tr:hover td { background: #eef3fa; }
table.index tr.selected td { background: #dbe7f6; } table.index td.name { text-align: left; }
table.tags { font-size: 12px; max-width: 300px; align-self: flex-start; }
table.tags th { text-align: left; background: none; color: #777; font-weight: normal;
  vertical-align: top; } table.tags td { text-align: left; word-break: break-all; }
table.players { background: #fff; } table.players td.player { text-align: left; font-weight: 600; }
.viewer { display: flex; gap: 10px; align-items: flex-start; margin-top: 12px; }
.eval-bar { position: relative; width: 26px; height: 360px; background: #403d39;
  border: 1px solid #999; overflow: hidden; }
.eval-fill { position: absolute; left: 0; right: 0; bottom: 0; background: #fff;
  transition: height 0.15s; }
.eval-bar.flipped .eval-fill { bottom: auto; top: 0; }
.eval-text { position: absolute; left: 0; right: 0; font-size: 10px; font-weight: bold;
  text-align: center; } .eval-text.low { bottom: 3px; } .eval-text.high { top: 3px; }
.board-box { width: 360px; }
svg.board { display: block; width: 360px; height: 360px; user-select: none;
  font-family: "DejaVu Sans", "Noto Sans Symbols2", "Segoe UI Symbol", "Apple Symbols", sans-serif; }
.controls { margin-top: 6px; display: flex; gap: 4px; }
.controls button { font-size: 13px; padding: 2px 8px; }
.board-caption { font-size: 13px; min-height: 34px; margin: 6px 0 2px; }
.best-line { font-size: 13px; margin: 0; color: #14642a; min-height: 18px; }
.move-box { width: 250px; height: 420px; overflow-y: auto; background: #fff;
  border: 1px solid #d6d3cc; }
table.moves { width: 100%; font-size: 14px; }
table.moves td { text-align: left; padding: 3px 6px; }
table.moves td.num { width: 34px; color: #888; background: #f4f3f0; text-align: right; }
table.moves td.ply { cursor: pointer; width: 50%; } table.moves td.ply:hover { background: #eef3fa; }
table.moves td.current { background: #cfe0f5; }
td.ply .mark { font-weight: bold; margin-left: 2px; }
td.inaccuracy .mark { color: #c09000; } td.mistake .mark { color: #e06800; }
td.blunder .mark { color: #d62728; }
td.ply.critical { box-shadow: inset 3px 0 #7b3fbf; }
.chart-box svg { display: block; margin-top: 10px; max-width: 100%; height: auto; }
rect.ply-hit { cursor: pointer; }
details.network { margin-top: 14px; } details.network summary { cursor: pointer; font-size: 14px; }
table.network { margin-top: 8px; background: #fff; font-size: 12px; }
table.network td, table.network th { border: 1px solid #ddd; }
.chart { display: block; margin: 8px 0; }
)";

// Pawns with a sign and two decimals ("+0.45"), "#N" for a mate, the
// result for a position whose result is known.
std::string scoreText(int cp, const std::optional<int>& mate, KnownResult known) {
    char text[16];
    // A mate comes before a known result and a known result before centipawns, so the most telling
    // text wins. A mate of -3 becomes "#-3".
    if (mate) {
        std::snprintf(text, sizeof text, "#%d", *mate);
        return text;
    }
    if (known == KnownResult::WhiteWins) return "1-0";
    if (known == KnownResult::BlackWins) return "0-1";
    if (known == KnownResult::Draw) return "½-½";
    // The plus in the format forces a sign on positive values and zero: 45 gives "+0.45", -130
    // gives "-1.30" and 0 gives "+0.00".
    std::snprintf(text, sizeof text, "%+.2f", cp / 100.0);
    return text;
}

// The score of the position after a move: the end of the game, or the
// played move's score.
std::string afterText(const PlyAnalysis& ply, const PositionAnalysis& next) {
    // A best move of "0000" stands for a position with no move to play. The test on next.mate asks
    // whether it holds a value, not whether that value is nonzero, so a mate distance of 0 still
    // reads as checkmate.
    if (next.bestMove == "0000") return next.mate ? "checkmate" : "stalemate";
    return scoreText(ply.after.cp, ply.after.mate, ply.after.known);
}

// Meant for expected scores in 0..1, such as "0.500"; a text longer than 15 characters would be
// cut off by snprintf.
std::string threeDecimals(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Index 0 is white's value and index 1 black's, the order the "W/B" column headings promise.
std::string pair(const std::array<float, 2>& v) {
    return quillorn::formatGeneral(v[0], 6) + " / " + quillorn::formatGeneral(v[1], 6);
}

// A missing value shows as a dash, because "0.0" would read as a real accuracy or a real average
// loss.
std::string oneDecimal(const std::optional<double>& v) {
    if (!v) return "–";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *v);
    return text;
}

std::string threshold(double loss) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", loss);
    return text;
}

// "12." for a white move, "12..." for a black one, from the position the
// move was played in.
std::string moveNumber(const std::string& fenBefore) {
    const auto [number, white] = moveOf(fenBefore);
    return std::to_string(number) + (white ? "." : "...");
}

// SAN moves from the position `fen` numbered as a player writes them:
// "12. Nf3 Nc6 13. Bb5" or "12... Nc6 13. Bb5".
std::string numberedLine(const std::string& fen, const std::vector<std::string>& line) {
    // Copies that advance with the line: the side flips after every move and the number rises only
    // after black's. From black to move at 12, the first move prints "12... Nc6", the number
    // becomes 13, and white's reply prints "13. Bb5".
    auto [number, white] = moveOf(fen);
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) text += ' ';
        if (white) {
            text += std::to_string(number) + ". ";
        } else if (i == 0) {
            // A black move gets a number only when it opens the line; elsewhere white's move
            // before it already shows it. An empty line gives an empty string.
            text += std::to_string(number) + "... ";
        }
        text += line[i];
        if (!white) ++number;
        white = !white;
    }
    return text;
}

// Without tags the result is empty, so that the page gets no empty table. Names and values are
// free text from the PGN and are therefore escaped.
std::string tagsTable(const pgn::PgnGame& g) {
    if (g.tags.empty()) return {};
    std::string html = "<table class=\"tags\"><tbody>";
    for (const pgn::Tag& t : g.tags) {
        html += "<tr><th>" + htmlEscape(t.name) + "</th><td>" + htmlEscape(t.value) + "</td></tr>";
    }
    return html + "</tbody></table>";
}

std::string playersTable(const GameAnalysis& game) {
    // The backslash in the last heading keeps two question marks and the following "<" from
    // forming a trigraph, which compilers that honour trigraphs would turn into a brace.
    std::string html =
        "<table class=\"players\"><thead><tr><th>Player</th><th>Accuracy</th>"
        "<th>Average centipawn loss</th><th>Inaccuracies ?!</th><th>Mistakes ?</th>"
        "<th>Blunders ?\?</th></tr></thead><tbody>";
    for (const bool white : {true, false}) {
        const PlayerSummary p = playerSummary(game, white);
        // PGN writes "?" for an unknown name, so both that and an empty tag leave just "White" or
        // "Black" in the cell.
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

// The analysis of the position after `ply` plies.
const PositionAnalysis& positionAfter(const GameAnalysis& game, std::size_t ply) {
    // Each ply stores the position before its move, so the position after k plies is
    // plies[k].before, and only the final one needs lastPosition. With three plies, 0 to 2 come
    // from the list and 3 is lastPosition. The reference points into `game` and lives as long as
    // it.
    return ply < game.plies.size() ? game.plies[ply].before : game.lastPosition;
}

// One move of the list: a cell that carries everything the board shows for
// the position after it.
std::string moveCell(const GameAnalysis& game, std::size_t i) {
    // Two positions feed one cell. The one before the move supplies the engine's choice and the
    // critical mark; the one after it supplies the end-of-game test and the line to follow. The
    // score and the expected score come from the ply itself.
    const PlyAnalysis& ply = game.plies[i];
    const PositionAnalysis& p = ply.before;
    const PositionAnalysis& next = positionAfter(game, i + 1);
    // The first move has no earlier ply to take a position from, so it uses the game's starting
    // FEN.
    const std::string& fenBefore = i == 0 ? game.game->startFen : game.plies[i - 1].fenAfter;
    const char* judgement = judgementName(ply.judgement);
    const std::string label =
        moveNumber(fenBefore) + " " + ply.san + judgementSuffix(ply.judgement);
    std::string html = "<td class=\"ply";
    if (judgement != nullptr) html += std::string(" ") + judgement;
    // The class attribute is still open here. A critical move closes it and opens a title instead,
    // and the quotation mark that begins the next piece closes whichever of the two is open, so
    // neither piece can be changed alone.
    if (isCriticalMoment(p)) {
        html += " critical\" title=\"critical moment: the score may swing by about " +
                std::to_string(p.swingCp) + " cp";
    }
    // Plies are numbered from 1 here because 0 is the starting position, as in the chart's
    // clickable strips. The line is numbered from fenAfter, the position where next.bestLine
    // begins.
    html += "\" data-ply=\"" + std::to_string(i + 1) + "\" data-fen=\"" + htmlEscape(ply.fenAfter) +
            "\" data-move=\"" + ply.uci + "\" data-best=\"" + htmlEscape(p.bestMove) +
            "\" data-best-san=\"" + htmlEscape(p.bestMoveSan) + "\" data-label=\"" +
            htmlEscape(label) + "\" data-judgement=\"" + (judgement != nullptr ? judgement : "") +
            "\" data-eval=\"" + htmlEscape(afterText(ply, next)) + "\" data-expected=\"" +
            threeDecimals(ply.expectedAfter) + "\" data-line=\"" +
            htmlEscape(numberedLine(ply.fenAfter, next.bestLine)) + "\">" + htmlEscape(ply.san);
    // The mark needs no escaping, as it consists only of question and exclamation marks.
    if (judgement != nullptr) {
        html += "<span class=\"mark\">" + std::string(judgementSuffix(ply.judgement)) + "</span>";
    }
    return html + "</td>";
}

// The usual two columns: a row per move number, white's move and black's.
std::string moveList(const GameAnalysis& game) {
    std::string html = "<div class=\"move-box\"><table class=\"moves\"><tbody>";
    for (std::size_t i = 0; i < game.plies.size(); ++i) {
        const std::string& fenBefore = i == 0 ? game.game->startFen : game.plies[i - 1].fenAfter;
        const auto [number, white] = moveOf(fenBefore);
        // A row opens at each white move and also at the first ply when black begins. A game
        // starting with black's move 12 therefore gets "12.", a cell with an ellipsis and then the
        // move, which keeps black's moves in the right-hand column.
        if (white || i == 0) {
            html += "<tr><td class=\"num\">" + std::to_string(number) + ".</td>";
            if (!white) html += "<td class=\"gap\">…</td>";
        }
        html += moveCell(game, i);
        // Black's move ends a row, and so does the last ply. If that last move is white's, an
        // empty cell fills black's column before the row closes.
        const bool rowEnds = !white || i + 1 == game.plies.size();
        if (rowEnds) html += white ? "<td></td></tr>" : "</tr>";
    }
    return html + "</tbody></table></div>";
}

std::string viewer(const GameAnalysis& game) {
    const pgn::PgnGame& g = *game.game;
    // No move led to the start, so its text comes from the position's own evaluation, where the
    // later plies use the score of the move played.
    const PositionAnalysis& start = positionAfter(game, 0);
    const std::string startEval =
        game.plies.empty() ? std::string() : scoreText(start.evalCp, start.mate, start.known);
    // The board element is written empty, with the start's FEN, score, expected score and line as
    // attributes; they are for ply 0 what the attributes of a move cell are for the later plies.
    // Calling front() is valid because whiteExpectedScores returns at least one value.
    return "<div class=\"viewer\"><div class=\"eval-bar\" title=\"white's expected score\">"
           "<div class=\"eval-fill\"></div><span class=\"eval-text\"></span></div>"
           "<div class=\"board-box\"><svg class=\"board\" "
           "xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 360 360\" data-fen=\"" +
           htmlEscape(g.startFen) + "\" data-start-eval=\"" + htmlEscape(startEval) +
           "\" data-start-expected=\"" + threeDecimals(whiteExpectedScores(game).front()) +
           "\" data-start-line=\"" + htmlEscape(numberedLine(g.startFen, start.bestLine)) +
           "\" data-orientation=\"white\" role=\"img\" aria-label=\"board\"></svg>"
           "<div class=\"controls\"><button type=\"button\" data-step=\"first\" "
           "title=\"start (Home)\">|&lt;</button><button type=\"button\" data-step=\"prev\" "
           "title=\"back (left arrow)\">&lt;</button><button type=\"button\" data-step=\"next\" "
           "title=\"forward (right arrow)\">&gt;</button><button type=\"button\" "
           "data-step=\"last\" title=\"end (End)\">&gt;|</button><button type=\"button\" "
           "class=\"flip\" data-step=\"flip\">Flip board</button></div>"
           "<p class=\"board-caption\">Start position.</p><p class=\"best-line\"></p></div>" +
           moveList(game) + tagsTable(g) + "</div><div class=\"chart-box\">" +
           evaluationChart(game) + "</div>";
}

// The network's readouts per position, folded away: players rarely need them.
std::string networkSection(const GameAnalysis& game) {
    std::string html =
        "<details class=\"network\"><summary>The network's view: concepts, forecast drift and "
        "aspiration window</summary>" +
        conceptCharts(game) + driftChart(game) +
        "<table class=\"network\"><thead><tr><th>Ply</th><th>Move</th><th>Material W/B</th>"
        "<th>King danger W/B</th><th>Passed pawns W/B</th><th>Mobility W/B</th><th>Drift</th>"
        "<th>Window</th></tr></thead><tbody>";
    // A row shows the position in which its move was played, so the final position has no row
    // although the charts above include it: 40 plies give 40 rows but 41 points in each curve.
    for (std::size_t i = 0; i < game.plies.size(); ++i) {
        const PositionAnalysis& p = game.plies[i].before;
        html += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + htmlEscape(game.plies[i].san) +
                "</td>";
        // The order of the four concepts has to match the column headings here and ConceptNames in
        // the charts.
        for (int c = 0; c < 4; ++c) html += "<td>" + pair(p.concepts[c]) + "</td>";
        html += "<td>" + quillorn::formatGeneral(p.driftMse, 4) + "</td><td>" +
                std::to_string(p.windowCp) + "</td></tr>";
    }
    return html + "</tbody></table></details>";
}

// The section's game number is the same value that the selector's options and the index rows
// carry, which ties the three together. A section that is not shown gets the hidden attribute but
// is otherwise complete.
std::string gameSection(const GameAnalysis& game, bool shown) {
    const pgn::PgnGame& g = *game.game;
    const std::string title = gameTitle(g);
    std::string html = "<section class=\"game\" data-game=\"" + std::to_string(g.number) + "\"" +
                       (shown ? "" : " hidden") + "><h2>Game " + std::to_string(g.number) +
                       (title.empty() ? "" : ": " + htmlEscape(title)) + " (" +
                       htmlEscape(g.result) + ")</h2>";
    if (!g.error.empty()) html += "<p class=\"error\">" + htmlEscape(g.error) + "</p>";
    html +=
        "<p class=\"note\">" + counted(static_cast<long long>(game.plies.size()), "ply", "plies");
    if (!game.plies.empty()) {
        // Counted by the value of Judgement; slot 0 holds the moves without a mark and is left out
        // of the text.
        int judged[4] = {};
        for (const PlyAnalysis& p : game.plies) ++judged[static_cast<int>(p.judgement)];
        html += ": " + counted(judged[1], "inaccuracy", "inaccuracies") + ", " +
                counted(judged[2], "mistake", "mistakes") + ", " +
                counted(judged[3], "blunder", "blunders");
    }
    html += ".</p>";
    // A game without plies, for instance one whose first move could not be read, has nothing to
    // step through or plot, so it ends after its heading, any error and its tags.
    if (game.plies.empty()) return html + tagsTable(g) + "</section>";
    return html + playersTable(game) + viewer(game) + networkSection(game) + "</section>";
}

// With several games: a selector and an index, a row per game.
std::string gameIndex(const std::vector<GameAnalysis>& games) {
    // The selector and the index grow in the same loop, so they list the same games in the same
    // order.
    std::string select = "<p class=\"picker\"><label>Game <select class=\"game-select\">";
    std::string table =
        "<table class=\"index\"><thead><tr><th>#</th><th>White</th><th>Black</th><th>Result</th>"
        "<th>Plies</th><th>Accuracy W / B</th><th>?! / ? / ?? W</th><th>?! / ? / ?? B</th>"
        "</tr></thead><tbody>";
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GameAnalysis& game = games[i];
        const pgn::PgnGame& g = *game.game;
        const std::string number = std::to_string(g.number);
        const std::string title = gameTitle(g);
        select += "<option value=\"" + number + "\">" + number + ". " +
                  htmlEscape(title.empty() ? "?" : title) + " (" + htmlEscape(g.result) +
                  ")</option>";
        const PlayerSummary w = playerSummary(game, true);
        const PlayerSummary b = playerSummary(game, false);
        const auto judged = [](const PlayerSummary& p) {
            return std::to_string(p.inaccuracies) + " / " + std::to_string(p.mistakes) + " / " +
                   std::to_string(p.blunders);
        };
        // The first row is marked by its place in the list, not by its game number. It has to
        // agree with reportHtml, which shows the section at index 0 when the page opens.
        table += "<tr data-game=\"" + number + "\"" + (i == 0 ? " class=\"selected\"" : "") +
                 "><td>" + number + "</td><td class=\"name\">" + htmlEscape(g.tag("White")) +
                 "</td><td class=\"name\">" + htmlEscape(g.tag("Black")) + "</td><td>" +
                 htmlEscape(g.result) + "</td><td>" + std::to_string(game.plies.size()) +
                 "</td><td>" + oneDecimal(w.accuracy) + " / " + oneDecimal(b.accuracy) +
                 "</td><td>" + judged(w) + "</td><td>" + judged(b) + "</td></tr>";
    }
    return select + "</select></label></p>" + table + "</tbody></table>";
}

}  // namespace

// Covers element text and attribute values in either kind of quotation mark. Apply it once per
// text, because a second pass would turn "&amp;" into "&amp;amp;".
std::string htmlEscape(std::string_view text) {
    std::string out;
    // Working byte by byte keeps UTF-8 intact: the five replaced characters are ASCII, and the
    // bytes of a longer character never equal them, so they pass through the default case.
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
    // The limits in the note come from the constants that define the judgements, so that sentence
    // follows when they change. The accuracy formula is written out as text and has to be kept in
    // step with moveAccuracy by hand.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Quillorn analysis</title><style>";
    html += Style;
    html += "</style></head><body><h1>Quillorn analysis</h1><p class=\"note\">" +
            counted(static_cast<long long>(games.size()), "game", "games") + ", " +
            htmlEscape(settingsText) +
            ". Scores in pawns from white's point of view (#N: mate in N moves, negative when "
            "black mates); the bar and the chart show white's expected score, win + draw / 2 "
            "by the engine's win/draw/loss model. A move is an inaccuracy ?!, a mistake ? or a "
            "blunder ?? when it gives away " +
            threshold(InaccuracyLoss) + ", " + threshold(MistakeLoss) + " or " +
            threshold(BlunderLoss) +
            " of the mover's expected score against the engine's best move in the same "
            "position; a player's accuracy is the mean over their moves of 100 · (1 − "
            "loss)<sup>4</sup>, each weighted by what was at stake. Click a move or the chart, "
            "or step with ← → (Home, End); the green arrow is the engine's choice where the "
            "move was played.</p>\n";
    // A single game needs no selector; its section is the one at index 0 and so is visible.
    if (games.size() > 1) html += gameIndex(games);
    for (std::size_t i = 0; i < games.size(); ++i) html += gameSection(games[i], i == 0) + "\n";
    // A script element's content is not decoded as HTML, so escaping the JSON with htmlEscape
    // would corrupt it; for the same reason it must not contain a closing script tag. The data and
    // the sections stand before the page's script, so they already exist in the document when it
    // runs.
    html += "<script type=\"application/json\" id=\"analysis\">" + analysisJson(games, settings) +
            "</script>\n<script>" + std::string(BoardScript) + "</script>\n</body></html>\n";
    return html;
}

}  // namespace analyse
