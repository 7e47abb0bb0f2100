/*
 * Draws a game's curves as SVG text: white's expected score with its judged moves, the four
 * concepts side by side, and the forecast drift. Each chart sets up a Frame, which turns a point's
 * index and value into coordinates, and passes it to small helpers that return one element each. A
 * game of n plies has n + 1 points, the start included, and a frame must be given that same count
 * or curve and axis drift apart. SVG paints in document order, so the order in which the pieces
 * are joined decides what lies on top.
 */
#include "tools/analyse/svg_charts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <utility>

#include "tools/analyse/wording.h"

namespace analyse {

namespace {

constexpr double DriftNarrow = 0.0008;  // the engine's window thresholds
constexpr double DriftWide = 0.0028;
// The top of the drift scale. The chart's title and its grid values repeat it as literals, so
// change them together.
constexpr double DriftTop = 0.005;

// In the order of PositionAnalysis::concepts; ConceptTop below runs parallel to it.
constexpr std::array<const char*, 4> ConceptNames = {"Material (pawns)", "King danger",
                                                     "Passed pawns", "Mobility"};
// The upper end of each panel's scale, also printed under the panel as a whole number. Larger
// values are drawn along the top edge, because Frame::y clamps them.
constexpr std::array<double, 4> ConceptTop = {40, 100, 100, 100};
// Indexed by Judgement: none, inaccuracy, mistake, blunder.
constexpr std::array<const char*, 4> JudgementColour = {"", "#e0b000", "#f07800", "#d62728"};

// Every position of the game in order: the start, then the one after each ply.
std::vector<const PositionAnalysis*> positions(const GameAnalysis& game) {
    // The pointers refer into `game`, so the result must not outlive it. Even a game without plies
    // yields one entry, its last position.
    std::vector<const PositionAnalysis*> out;
    for (const PlyAnalysis& p : game.plies) out.push_back(&p.before);
    out.push_back(&game.lastPosition);
    return out;
}

// A tenth of a pixel is fine enough for a curve and keeps the long point lists short.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A plot area inside an SVG: plies along x, values along y.
struct Frame {
    // The field plies counts points, not moves: it is one more than the game's plies. yHigh must
    // be greater than yLow, since y divides by their difference.
    double left, top, width, height;
    double yLow, yHigh;
    std::size_t plies;

    double x(std::size_t ply) const {
        // The first point lies on the left edge and the last on the right, hence the division by
        // plies - 1. With left 44, width 660 and 61 points, point 30 falls at 374. A single point
        // goes to the middle, which also avoids dividing by zero.
        return left + (plies > 1 ? width * static_cast<double>(ply) / (plies - 1) : width / 2);
    }
    double y(double value) const {
        // SVG's y grows downwards, so the distance is measured from yHigh. With top 22, height 150
        // and a range of 0..1, the value 0.75 lands at 59.5. Values outside the range stick to the
        // nearer edge.
        const double v = std::clamp(value, yLow, yHigh);
        return top + height * (yHigh - v) / (yHigh - yLow);
    }
};

// Each value's index is its ply, so `values` should hold f.plies entries to span the plot. `extra`
// is inserted as ready-made attributes, for instance a dash pattern.
std::string polyline(const Frame& f, const std::vector<double>& values, const char* colour,
                     const char* extra) {
    std::string points;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) points += ' ';
        points += number(f.x(i)) + "," + number(f.y(values[i]));
    }
    return "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\" " +
           extra + " points=\"" + points + "\"/>";
}

// The label stands to the right of the plot, while gridLine puts its own on the left, so
// thresholds and scale can share a chart without their texts colliding.
std::string horizontal(const Frame& f, double value, const char* colour, const char* label) {
    const std::string y = number(f.y(value));
    return "<line x1=\"" + number(f.left) + "\" x2=\"" + number(f.left + f.width) + "\" y1=\"" + y +
           "\" y2=\"" + y + "\" stroke=\"" + colour + "\" stroke-dasharray=\"4 3\"/>" +
           "<text x=\"" + number(f.left + f.width + 4) + "\" y=\"" + y +
           "\" font-size=\"10\" dominant-baseline=\"middle\">" + label + "</text>";
}

// A faint line across the plot with its value on the left axis.
std::string gridLine(const Frame& f, double value, const char* colour, const std::string& label) {
    const std::string y = number(f.y(value));
    return "<line x1=\"" + number(f.left) + "\" x2=\"" + number(f.left + f.width) + "\" y1=\"" + y +
           "\" y2=\"" + y + "\" stroke=\"" + colour + "\"/><text x=\"" + number(f.left - 4) +
           "\" y=\"" + y + "\" font-size=\"10\" text-anchor=\"end\" dominant-baseline=\"middle\">" +
           label + "</text>";
}

// Move numbers under the plot, about ten of them, each at the position
// where white is about to play that move; point k is the position after k
// plies.
std::string moveAxis(const Frame& f, const GameAnalysis& game) {
    if (f.plies == 0) return {};
    const int first = moveOf(game.game->startFen).first;
    // Two points make a move. 61 points give 31 moves; steps 1 and 2 would leave 31 and 15 labels,
    // and step 5 leaves 6, so the loop stops there. If no step is large enough, the last one, 500,
    // stays.
    const int moves = static_cast<int>(f.plies / 2) + 1;
    int step = 1;
    for (const int s : {1, 2, 5, 10, 20, 50, 100, 200, 500}) {
        step = s;
        if (moves / s <= 10) break;
    }
    std::string svg;
    const std::string y = number(f.top + f.height + 12);
    for (std::size_t k = 0; k < f.plies; ++k) {
        const std::string& fen = k == 0 ? game.game->startFen : game.plies[k - 1].fenAfter;
        const auto [move, whiteToMove] = moveOf(fen);
        // The first move is labelled even when it is not a multiple of the step, giving 1, 5, 10
        // and so on. If black moves first, that number is skipped, because the labels stand only
        // where white is to move.
        if (!whiteToMove || (move % step != 0 && move != first)) continue;
        svg += "<text x=\"" + number(f.x(k)) + "\" y=\"" + y +
               "\" font-size=\"10\" text-anchor=\"middle\">" + std::to_string(move) + "</text>";
    }
    return svg + "<text x=\"" + number(f.left + f.width + 8) + "\" y=\"" + y +
           "\" font-size=\"10\">move</text>";
}

std::string box(const Frame& f, const std::string& title) {
    return "<rect x=\"" + number(f.left) + "\" y=\"" + number(f.top) + "\" width=\"" +
           number(f.width) + "\" height=\"" + number(f.height) +
           "\" fill=\"#fafafa\" stroke=\"#bbb\"/><text x=\"" + number(f.left) + "\" y=\"" +
           number(f.top - 6) + "\" font-size=\"12\" font-weight=\"bold\">" + title + "</text>";
}

// The view box equals the pixel size, so the coordinates are pixels at full size and the drawing
// can still be scaled by the page's style.
std::string svgOpen(int width, int height, const char* label) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(height) + "\" role=\"img\" aria-label=\"" +
           label + "\" font-family=\"sans-serif\">";
}

}  // namespace

// The first value is the expected score before the first move; each later one is the ply's own
// expectedAfter, not the next ply's expectedBefore, so the curve agrees with the figure in the
// move's cell. A game without plies gives 0.5, and callers rely on the result never being empty.
std::vector<double> whiteExpectedScores(const GameAnalysis& game) {
    std::vector<double> out;
    if (game.plies.empty()) return {0.5};
    out.push_back(game.plies.front().expectedBefore);
    for (const PlyAnalysis& ply : game.plies) out.push_back(ply.expectedAfter);
    return out;
}

std::string evaluationChart(const GameAnalysis& game) {
    const std::vector<double> scores = whiteExpectedScores(game);
    const Frame f{44, 22, 660, 150, 0, 1, scores.size()};
    std::string svg = svgOpen(740, 196, "expected score") +
                      box(f, "White's expected score (win + draw / 2)") +
                      // A grey ground, so that white's advantage shows as white.
                      "<rect x=\"" + number(f.left) + "\" y=\"" + number(f.top) + "\" width=\"" +
                      number(f.width) + "\" height=\"" + number(f.height) + "\" fill=\"#c9c7c2\"/>";
    // The advantage as the area between the curve and the middle: white's
    // above it, black's below, each clipped to its half.
    std::string area = number(f.x(0)) + "," + number(f.y(0.5));
    for (std::size_t k = 0; k < scores.size(); ++k) {
        area += ' ' + number(f.x(k)) + "," + number(f.y(scores[k]));
    }
    // The outline started on the middle line below the first point and returns to it below the
    // last, which closes the area. The same polygon is then drawn twice, in white clipped to the
    // upper half and in dark grey clipped to the lower.
    area += ' ' + number(f.x(scores.size() - 1)) + "," + number(f.y(0.5));
    // All games share one HTML document, where ids have to be unique, so the game number goes into
    // them: game 3 has "half3w" and "half3b".
    const std::string id = "half" + std::to_string(game.game->number);
    svg += "<clipPath id=\"" + id + "w\"><rect x=\"" + number(f.left) + "\" y=\"" + number(f.top) +
           "\" width=\"" + number(f.width) + "\" height=\"" + number(f.height / 2) +
           "\"/></clipPath><clipPath id=\"" + id + "b\"><rect x=\"" + number(f.left) + "\" y=\"" +
           number(f.y(0.5)) + "\" width=\"" + number(f.width) + "\" height=\"" +
           number(f.height / 2) + "\"/></clipPath>";
    svg += "<polygon class=\"white-advantage\" clip-path=\"url(#" + id +
           "w)\" fill=\"#ffffff\" points=\"" + area + "\"/>";
    svg += "<polygon class=\"black-advantage\" clip-path=\"url(#" + id +
           "b)\" fill=\"#4a4a4a\" points=\"" + area + "\"/>";
    constexpr std::array<std::pair<double, const char*>, 5> grid{
        {{0.0, "0"}, {0.25, "0.25"}, {0.5, "0.5"}, {0.75, "0.75"}, {1.0, "1"}}};
    // Drawn after the two areas, so the lines stay visible across them; the middle line is darker
    // because it marks a level game.
    for (const auto& [v, label] : grid) svg += gridLine(f, v, v == 0.5 ? "#888" : "#bbb", label);
    svg += moveAxis(f, game);
    svg += polyline(f, scores, "#1f5fa8", "");
    // Starts at 1 because no move led to the start. The mark sits at the point after the move,
    // whose ply has index k - 1.
    for (std::size_t k = 1; k < scores.size(); ++k) {
        const PlyAnalysis& ply = game.plies[k - 1];
        if (ply.judgement == Judgement::None) continue;
        const char* name = judgementName(ply.judgement);
        svg += "<circle class=\"" + std::string(name) + "-mark\" cx=\"" + number(f.x(k)) +
               "\" cy=\"" + number(f.y(scores[k])) + "\" r=\"4.5\" fill=\"" +
               JudgementColour[static_cast<int>(ply.judgement)] + "\" stroke=\"#fff\"><title>" +
               ply.san + ", " + name + "</title></circle>";
    }
    // A cursor at the board's ply, and a strip per ply that selects it.
    svg += "<line class=\"cursor\" x1=\"" + number(f.x(0)) + "\" x2=\"" + number(f.x(0)) +
           "\" y1=\"" + number(f.top) + "\" y2=\"" + number(f.top + f.height) +
           "\" stroke=\"#e07000\" stroke-width=\"1.5\"/>";
    // The distance between neighbouring points, or the whole width when there is only one point
    // and its strip has to cover the plot.
    const double step =
        scores.size() > 1 ? f.width / static_cast<double>(scores.size() - 1) : f.width;
    for (std::size_t k = 0; k < scores.size(); ++k) {
        // Each strip reaches half a step to either side of its point, so neighbours meet without a
        // gap and a click selects the nearest ply. With 61 points the step is 11 and the first
        // strip runs from 38.5 to 49.5. The fill is transparent rather than none, because an
        // unfilled shape would not receive clicks.
        const double left = std::max(f.left - step / 2, f.x(k) - step / 2);
        const double right = std::min(f.left + f.width + step / 2, f.x(k) + step / 2);
        svg += "<rect class=\"ply-hit\" data-ply=\"" + std::to_string(k) + "\" x=\"" +
               number(left) + "\" y=\"" + number(f.top) + "\" width=\"" + number(right - left) +
               "\" height=\"" + number(f.height) + "\" fill=\"transparent\"/>";
    }
    return svg + "</svg>";
}

std::string conceptCharts(const GameAnalysis& game) {
    std::string svg = svgOpen(920, 200, "concepts");
    for (int c = 0; c < 4; ++c) {
        // The panels start at 20, 245, 470 and 695, and the last ends at 885 within the 920 wide
        // drawing. The point count is that of positions(): the plies plus the final position.
        const Frame f{20.0 + 225.0 * c, 24, 190, 140, 0, ConceptTop[c], game.plies.size() + 1};
        svg += box(f, ConceptNames[c]);
        std::vector<double> white;
        std::vector<double> black;
        for (const PositionAnalysis* p : positions(game)) {
            white.push_back(p->concepts[c][0]);
            black.push_back(p->concepts[c][1]);
        }
        svg += polyline(f, white, "#e08a00", "");
        svg += polyline(f, black, "#333", "stroke-dasharray=\"5 3\"");
        svg += "<text x=\"" + number(f.left) + "\" y=\"" + number(f.top + f.height + 14) +
               "\" font-size=\"10\">0 .. " + std::to_string(static_cast<int>(ConceptTop[c])) +
               "; white solid, black dashed</text>";
    }
    return svg + "</svg>";
}

std::string driftChart(const GameAnalysis& game) {
    std::vector<double> drifts;
    // One value per position, the last one included, so the curve has as many points as the move
    // axis expects.
    for (const PositionAnalysis* p : positions(game)) drifts.push_back(p->driftMse);
    // A fixed scale keeps the thresholds apart; larger drifts run along the top.
    const Frame f{50, 24, 800, 140, 0, DriftTop, drifts.size()};
    std::string svg =
        svgOpen(920, 200, "drift") + box(f, "Forecast drift (driftMse, drawn up to 0.005)");
    for (const double v : {0.0, 0.001, 0.002, 0.003, 0.004, 0.005}) {
        char label[16];
        std::snprintf(label, sizeof label, "%.3f", v);
        svg += gridLine(f, v, "#ddd", label);
    }
    // With this scale the lower threshold lies at y = 141.6 and the upper at 85.6, far enough
    // apart for their labels.
    svg += horizontal(f, DriftNarrow, "#2ca02c", "20 | 40");
    svg += horizontal(f, DriftWide, "#d62728", "40 | 60");
    svg += moveAxis(f, game);
    // The curve comes last, so it lies over the grid and the threshold lines.
    svg += polyline(f, drifts, "#6a3d9a", "");
    return svg + "</svg>";
}

}  // namespace analyse
