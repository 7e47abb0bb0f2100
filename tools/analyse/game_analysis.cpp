#include "tools/analyse/game_analysis.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "chess/fen.h"
#include "chess/makemove.h"
#include "chess/notation.h"
#include "engine/rules.h"
#include "eval/accumulator.h"
#include "eval/evaluate.h"
#include "search/driver.h"
#include "search/node_search.h"
#include "search/tt.h"
#include "tools/pgn/san.h"
#include "uci/commands.h"

namespace analyse {

namespace {

using quillorn::Engine;

// A score of the side to move as white's: ±30000 and moves to mate for mates.
void setScore(PositionAnalysis& out, int score, bool whiteToMove) {
    const int sign = whiteToMove ? 1 : -1;
    if (std::abs(score) >= quillorn::MateThreshold) {
        const int plies = quillorn::MateScore - std::abs(score);
        const int moves = (plies + 1) / 2;
        out.evalCp = sign * (score > 0 ? MateEvalCp : -MateEvalCp);
        out.mate = sign * (score > 0 ? moves : -moves);
    } else {
        out.evalCp = sign * score;
    }
}

PositionAnalysis analysePosition(Engine& engine, const std::string& positionArgs,
                                 const quillorn::SearchLimits& limits) {
    std::istringstream command(positionArgs);
    quillorn::positionCommand(engine, command);
    quillorn::ucinewgameCommand(engine);
    const bool white = engine.board.sideToMove == chess::White;
    PositionAnalysis out;
    if (!quillorn::hasLegalMove(engine.board)) {
        // The game is over: a mated side has lost, a stalemate is level.
        out.bestMove = "0000";
        if (quillorn::inCheck(engine.board)) setScore(out, -quillorn::MateScore, white);
        return out;
    }
    engine.stopFlag.store(false);
    const quillorn::SearchOutcome result = quillorn::searchPosition(engine, limits, false);
    out.bestMove = chess::moveToUci(result.bestMove);
    if (result.bestMove != chess::NoMove)
        out.bestMoveSan = pgn::toSan(engine.board, result.bestMove);
    setScore(out, result.score, white);
    quillorn::Accumulator root;
    quillorn::buildAccumulator(root, engine.board);
    quillorn::LatentVector x;
    quillorn::clippedInput(root, engine.board.sideToMove, x.v.data());
    out.concepts = quillorn::conceptValues(x, engine.board.sideToMove);
    out.driftMse = engine.diagnostics.driftMse;
    out.windowCp = engine.diagnostics.windowCp;
    return out;
}

}  // namespace

int moverLoss(int beforeCp, int afterCp, bool whiteMoved) {
    const int before = std::clamp(beforeCp, -EvalCapCp, EvalCapCp);
    const int after = std::clamp(afterCp, -EvalCapCp, EvalCapCp);
    const int loss = whiteMoved ? before - after : after - before;
    return std::max(loss, 0);
}

GameAnalysis analyseGame(const pgn::PgnGame& game, const AnalysisSettings& settings) {
    chess::Board start;
    if (!chess::setFen(start, game.startFen)) return {&game, {}, {}};
    // The position command of every position, the final one included.
    std::string command = "fen " + game.startFen + " moves";
    std::vector<std::string> commands = {command};
    for (const pgn::PgnMove& m : game.moves) {
        command += ' ';
        command += chess::moveToUci(m.move);
        commands.push_back(command);
    }
    std::vector<PositionAnalysis> positions(commands.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        auto engine = std::make_unique<Engine>();
        quillorn::resizeTable(engine->table, quillorn::DefaultTableEntries);
        for (std::size_t i = next++; i < commands.size(); i = next++) {
            positions[i] = analysePosition(*engine, commands[i], settings.limits);
        }
    };
    const int threads = std::clamp<int>(
        settings.threads, 1, static_cast<int>(std::max<std::size_t>(commands.size(), 1)));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    GameAnalysis analysis{&game, {}, positions.back()};
    chess::Board board = start;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        PlyAnalysis ply;
        ply.san = game.moves[i].san;
        ply.uci = chess::moveToUci(game.moves[i].move);
        ply.whiteMoved = board.sideToMove == chess::White;
        ply.before = positions[i];
        chess::makeMove(board, game.moves[i].move);
        ply.fenAfter = chess::toFen(board);
        const int after = positions[i + 1].evalCp;
        ply.moverLossCp = moverLoss(positions[i].evalCp, after, ply.whiteMoved);
        ply.expectedLoss = expectedScoreLoss(positions[i].evalCp, after, ply.whiteMoved);
        ply.judgement = judge(ply.expectedLoss);
        analysis.plies.push_back(std::move(ply));
    }
    return analysis;
}

PlayerSummary playerSummary(const GameAnalysis& game, bool white) {
    PlayerSummary out;
    double accuracy = 0;
    double loss = 0;
    int moves = 0;
    for (const PlyAnalysis& ply : game.plies) {
        if (ply.whiteMoved != white) continue;
        ++moves;
        accuracy += moveAccuracy(ply.expectedLoss);
        loss += ply.moverLossCp;
        out.inaccuracies += ply.judgement == Judgement::Inaccuracy;
        out.mistakes += ply.judgement == Judgement::Mistake;
        out.blunders += ply.judgement == Judgement::Blunder;
    }
    if (moves > 0) {
        out.accuracy = accuracy / moves;
        out.acpl = loss / moves;
    }
    return out;
}

}  // namespace analyse
