/*
 * Builds the PGN text of an analysed game by pairing each ply with the position that follows it,
 * then hands tags, moves and closing text to pgn::formatGame. The scores come from the searches
 * stored in the plies; nothing is searched here.
 */
#include "tools/analyse/annotated_pgn.h"

#include <cstdio>

#include "tools/pgn/pgn_writer.h"

namespace analyse {

namespace {

// Indexed by the integer value of Judgement, so the order must follow that enum.
const char* Capitalised[] = {"", "Inaccuracy", "Mistake", "Blunder"};

}  // namespace

std::string evalComment(const Evaluation& e) {
    char text[32];
    // Mate goes first because cp then holds only ±30000, which would print as 300.00.
    if (e.mate) {
        std::snprintf(text, sizeof text, "#%d", *e.mate);
    } else {
        std::snprintf(text, sizeof text, "%.2f", e.cp / 100.0);
    }
    return text;
}

std::string annotatedPgn(const GameAnalysis& game, const std::string& annotator) {
    const pgn::PgnGame& g = *game.game;
    std::vector<pgn::Tag> tags = g.tags;
    if (g.tag("Annotator").empty()) tags.push_back({"Annotator", annotator});
    std::vector<pgn::AnnotatedMove> moves;
    for (std::size_t i = 0; i < game.plies.size(); ++i) {
        const PlyAnalysis& ply = game.plies[i];
        // The last ply has no successor, so its following position is lastPosition.
        const PositionAnalysis& after =
            i + 1 < game.plies.size() ? game.plies[i + 1].before : game.lastPosition;
        pgn::AnnotatedMove move{ply.san, judgementSuffix(ply.judgement), {}, {}, {}};
        // A checkmate or stalemate ends the game: there is nothing to evaluate.
        if (after.bestMove != "0000") move.comment = "[%eval " + evalComment(ply.after) + "]";
        if (ply.judgement != Judgement::None && !ply.before.bestMoveSan.empty() &&
            ply.before.bestMoveSan != ply.san) {
            move.comment += std::string(move.comment.empty() ? "" : " ") +
                            Capitalised[static_cast<int>(ply.judgement)] + ": " +
                            ply.before.bestMoveSan + " was best.";
            move.alternativeSan = ply.before.bestMoveSan;
            // The best move's score is the score of the position before the move, so no separate
            // evaluation is needed.
            move.alternativeComment =
                "[%eval " + evalComment({ply.before.evalCp, ply.before.mate}) + "]";
        }
        moves.push_back(std::move(move));
    }
    std::string closing = g.error.empty() ? "" : "analysis stopped: " + g.error;
    for (char& c : closing) {
        if (c == '}') c = ')';  // the bad move's text must not close the comment
    }
    return pgn::formatGame(tags, g.startFen, moves, closing, g.result);
}

}  // namespace analyse
