/*
 * Builds the whole analysis as one JSON text by appending to a string, game by game and, within a
 * game, tags, plies and the two players' summaries in that order. Text that comes from the games
 * or the analysis goes through jsonString, and numbers are written directly, so the result needs
 * no later escaping. Values that may be absent are either written as null or have their key left
 * out, and a reader of the JSON has to expect both. Nothing is kept between calls.
 */
#include "tools/analyse/analysis_json.h"

#include <cstdio>
#include <optional>
#include <set>

namespace analyse {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte above 0x7f would be negative and pass the test for control
        // characters. As unsigned it is copied unchanged, so UTF-8 text stays as it is.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&') {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", u);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

// 91.24 gives 91.2, and no value gives null. The value must be finite, since JSON has no way to
// write nan or infinity.
std::string oneDecimal(const std::optional<double>& v) {
    if (!v) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *v);
    return text;
}

std::string threeDecimals(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

std::string playerJson(const PlayerSummary& p) {
    return "{\"accuracy\":" + oneDecimal(p.accuracy) + ",\"acpl\":" + oneDecimal(p.acpl) +
           ",\"inaccuracies\":" + std::to_string(p.inaccuracies) +
           ",\"mistakes\":" + std::to_string(p.mistakes) +
           ",\"blunders\":" + std::to_string(p.blunders) + '}';
}

std::string stringArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        // The opening bracket is one character and even an empty item adds its two quotes, so a
        // length above one means that an item came before. No items give [].
        if (out.size() > 1) out += ',';
        out += jsonString(item);
    }
    return out + ']';
}

}  // namespace

// Each entry's game pointer is followed for the tags, so the games must still exist when this is
// called.
std::string analysisJson(const std::vector<GameAnalysis>& games, const AnalysisSettings& settings) {
    std::string out = "{\"search\":";
    out += settings.selective ? "\"selective\"" : "\"reference\"";
    out += ",\"games\":[";
    for (std::size_t g = 0; g < games.size(); ++g) {
        if (g > 0) out += ',';
        out += "{\"headers\":{";
        std::set<std::string> named;  // a repeated tag keeps its first value
        for (const pgn::Tag& tag : games[g].game->tags) {
            if (!named.insert(tag.name).second) continue;
            // The set's size is used, not the tag's index, because repeats are skipped: Event,
            // Event, Site puts one comma, before Site, when the set reaches two names.
            if (named.size() > 1) out += ',';
            out += jsonString(tag.name) + ':' + jsonString(tag.value);
        }
        out += "},\"plies\":[";
        for (std::size_t i = 0; i < games[g].plies.size(); ++i) {
            const PlyAnalysis& ply = games[g].plies[i];
            const PositionAnalysis& p = ply.before;
            if (i > 0) out += ',';
            out += "{\"move\":" + jsonString(ply.san) + ",\"bestMove\":" + jsonString(p.bestMove) +
                   ",\"evalCp\":" + std::to_string(p.evalCp);
            // The key is left out when there is no mate, while evalCp is written in both cases.
            if (p.mate) out += ",\"mate\":" + std::to_string(*p.mate);
            out += ",\"concepts\":[";
            for (int c = 0; c < 4; ++c) {
                if (c > 0) out += ',';
                out += '[' + quillorn::formatGeneral(p.concepts[c][0], 6) + ',' +
                       quillorn::formatGeneral(p.concepts[c][1], 6) + ']';
            }
            out += "],\"driftMse\":" + quillorn::formatGeneral(p.driftMse, 12) +
                   ",\"windowCp\":" + std::to_string(p.windowCp) +
                   ",\"swingCp\":" + std::to_string(p.swingCp) +
                   ",\"bestMoveSan\":" + jsonString(p.bestMoveSan) + ",\"judgement\":";
            // A move without a judgement has no name, and the key is then written with null,
            // unlike the known results below, whose keys are left out.
            const char* judgement = judgementName(ply.judgement);
            out += judgement != nullptr ? jsonString(judgement) : "null";
            out += ",\"bestLine\":" + stringArray(p.bestLine) +
                   ",\"evalAfterCp\":" + std::to_string(ply.after.cp);
            if (ply.after.mate) out += ",\"mateAfter\":" + std::to_string(*ply.after.mate);
            out += ",\"expectedScore\":" + threeDecimals(ply.expectedBefore) +
                   ",\"expectedScoreAfter\":" + threeDecimals(ply.expectedAfter) +
                   ",\"expectedLoss\":" + threeDecimals(ply.expectedLoss) +
                   ",\"lossCp\":" + std::to_string(ply.moverLossCp);
            if (const char* known = knownResultText(p.known)) {
                out += std::string(",\"knownResult\":") + jsonString(known);
            }
            if (const char* known = knownResultText(ply.after.known)) {
                out += std::string(",\"knownResultAfter\":") + jsonString(known);
            }
            out += '}';
        }
        // The summaries are worked out here, white's with true and black's with false; the last
        // two braces close the players and the game.
        out += "],\"players\":{\"white\":" + playerJson(playerSummary(games[g], true)) +
               ",\"black\":" + playerJson(playerSummary(games[g], false)) + "}}";
    }
    return out + "]}";
}

}  // namespace analyse
