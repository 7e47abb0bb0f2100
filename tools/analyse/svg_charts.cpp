#include "tools/analyse/svg_charts.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace analyse {

namespace {

constexpr double DriftNarrow = 0.0008;  // the engine's window thresholds
constexpr double DriftWide = 0.0028;
constexpr double DriftTop = 0.005;

constexpr std::array<const char*, 4> ConceptNames = {"Material (pawns)", "King danger",
                                                     "Passed pawns", "Mobility"};
constexpr std::array<double, 4> ConceptTop = {40, 100, 100, 100};
// Indexed by Judgement: none, inaccuracy, mistake, blunder.
constexpr std::array<const char*, 4> JudgementColour = {"", "#e0b000", "#f07800", "#d62728"};

// Every position of the game in order: the start, then the one after each ply.
std::vector<const PositionAnalysis*> positions(const GameAnalysis& game) {
    std::vector<const PositionAnalysis*> out;
    for (const PlyAnalysis& p : game.plies) out.push_back(&p.before);
    out.push_back(&game.lastPosition);
    return out;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A plot area inside an SVG: plies along x, values along y.
struct Frame {
    double left, top, width, height;
    double yLow, yHigh;
    std::size_t plies;

    double x(std::size_t ply) const {
        return left + (plies > 1 ? width * static_cast<double>(ply) / (plies - 1) : width / 2);
    }
    double y(double value) const {
        const double v = std::clamp(value, yLow, yHigh);
        return top + height * (yHigh - v) / (yHigh - yLow);
    }
};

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

// Ply numbers under the plot, about ten of them; point k stands for the
// position after k plies.
std::string plyAxis(const Frame& f) {
    if (f.plies == 0) return {};
    std::size_t step = 1;
    for (const std::size_t s : {1, 2, 5, 10, 20, 50, 100, 200, 500}) {
        step = s;
        if ((f.plies - 1) / s <= 10) break;
    }
    std::string svg;
    const std::string y = number(f.top + f.height + 12);
    for (std::size_t ply = 0; ply < f.plies; ply += step) {
        svg += "<text x=\"" + number(f.x(ply)) + "\" y=\"" + y +
               "\" font-size=\"10\" text-anchor=\"middle\">" + std::to_string(ply) + "</text>";
    }
    return svg + "<text x=\"" + number(f.left + f.width + 14) + "\" y=\"" + y +
           "\" font-size=\"10\">ply</text>";
}

std::string box(const Frame& f, const std::string& title) {
    return "<rect x=\"" + number(f.left) + "\" y=\"" + number(f.top) + "\" width=\"" +
           number(f.width) + "\" height=\"" + number(f.height) +
           "\" fill=\"#fafafa\" stroke=\"#bbb\"/><text x=\"" + number(f.left) + "\" y=\"" +
           number(f.top - 6) + "\" font-size=\"12\" font-weight=\"bold\">" + title + "</text>";
}

std::string svgOpen(int width, int height, const char* label) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(height) + "\" role=\"img\" aria-label=\"" +
           label + "\" font-family=\"sans-serif\">";
}

}  // namespace

std::string evaluationChart(const GameAnalysis& game) {
    // One point per position, from the start (ply 0) to the one after the
    // last move, so that point k is the board after k plies.
    std::vector<double> evals;
    for (const PositionAnalysis* p : positions(game)) evals.push_back(p->evalCp);
    // As tall as the board beside it.
    const Frame f{50, 24, 470, 310, -EvalCapCp, EvalCapCp, evals.size()};
    std::string svg = svgOpen(560, 360, "evaluation") + box(f, "Evaluation (cp, white's view)");
    for (const int cp : {-1000, -500, 0, 500, 1000}) {
        char label[8];
        std::snprintf(label, sizeof label, cp == 0 ? "%d" : "%+d", cp);
        svg += gridLine(f, cp, cp == 0 ? "#888" : "#ddd", label);
    }
    svg += plyAxis(f);
    svg += polyline(f, evals, "#1f5fa8", "");
    for (std::size_t k = 1; k < evals.size(); ++k) {
        const PlyAnalysis& ply = game.plies[k - 1];
        if (ply.judgement == Judgement::None) continue;
        const char* name = judgementName(ply.judgement);
        svg += "<circle class=\"" + std::string(name) + "-mark\" cx=\"" + number(f.x(k)) +
               "\" cy=\"" + number(f.y(evals[k])) + "\" r=\"4.5\" fill=\"" +
               JudgementColour[static_cast<int>(ply.judgement)] + "\"><title>ply " +
               std::to_string(k) + ": " + ply.san + ", " + name + "</title></circle>";
    }
    // A cursor at the board's ply, and a strip per ply that selects it.
    svg += "<line class=\"cursor\" x1=\"" + number(f.x(0)) + "\" x2=\"" + number(f.x(0)) +
           "\" y1=\"" + number(f.top) + "\" y2=\"" + number(f.top + f.height) +
           "\" stroke=\"#e07000\" stroke-width=\"1.5\"/>";
    const double step =
        evals.size() > 1 ? f.width / static_cast<double>(evals.size() - 1) : f.width;
    for (std::size_t k = 0; k < evals.size(); ++k) {
        const double left = std::max(f.left - step / 2, f.x(k) - step / 2);
        const double right = std::min(f.left + f.width + step / 2, f.x(k) + step / 2);
        svg += "<rect class=\"ply-hit\" data-ply=\"" + std::to_string(k) + "\" x=\"" +
               number(left) + "\" y=\"" + number(f.top) + "\" width=\"" + number(right - left) +
               "\" height=\"" + number(f.height) + "\" fill=\"transparent\"><title>ply " +
               std::to_string(k) + "</title></rect>";
    }
    return svg + "</svg>";
}

std::string conceptCharts(const GameAnalysis& game) {
    std::string svg = svgOpen(920, 200, "concepts");
    for (int c = 0; c < 4; ++c) {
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
    svg += horizontal(f, DriftNarrow, "#2ca02c", "20 | 40");
    svg += horizontal(f, DriftWide, "#d62728", "40 | 60");
    svg += plyAxis(f);
    svg += polyline(f, drifts, "#6a3d9a", "");
    return svg + "</svg>";
}

}  // namespace analyse
