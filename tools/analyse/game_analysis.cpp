/*
 * Searches the positions of a game in parallel, then walks through the moves in order to judge
 * them. analyseGame writes one position command per position, and its workers claim indexes from a
 * shared counter, each running analysePosition in an engine of its own. Once the workers have
 * joined, a single-threaded replay pairs every move with the searches of the position it was
 * played in. Scores are turned to white's point of view as they leave the engine, so later steps
 * need only know who moved. playerSummary condenses the finished plies for one side.
 */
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
#include "chess/side_to_move.h"
#include "engine/engine.h"
#include "eval/accumulator.h"
#include "eval/evaluate.h"
#include "search/driver.h"
#include "search/info_line.h"
#include "search/node_search.h"
#include "search/tt.h"
#include "search/win_draw_loss.h"
#include "tools/pgn/san.h"
#include "uci/commands.h"

namespace analyse {

namespace {

using quillorn::Engine;

// The engine's result is relative to the side to move: a Loss with Black to move becomes
// WhiteWins.
KnownResult whitesResult(quillorn::RootResult r, bool whiteToMove) {
    switch (r) {
        case quillorn::RootResult::Win:
            return whiteToMove ? KnownResult::WhiteWins : KnownResult::BlackWins;
        case quillorn::RootResult::Loss:
            return whiteToMove ? KnownResult::BlackWins : KnownResult::WhiteWins;
        case quillorn::RootResult::Draw:
            return KnownResult::Draw;
        case quillorn::RootResult::Unknown:
            break;
    }
    return KnownResult::Unknown;
}

// The score of the side to move as the engine's info line reports it (a
// mate, the tables' result, else the search's score), as white's: ±30000
// and moves to mate for mates.
Evaluation whitesEvaluation(const Engine& engine, int searchScore) {
    const bool whiteToMove = engine.board.sideToMove == chess::White;
    const int score = quillorn::reportedScore(engine.rootResult, searchScore);
    const int sign = whiteToMove ? 1 : -1;
    Evaluation out;
    out.known = whitesResult(engine.rootResult, whiteToMove);
    if (std::abs(score) >= quillorn::MateThreshold) {
        // The distance from MateScore counts plies, and rounding up gives the mating side's moves:
        // 5 plies are 3 moves. With Black to move and mating, that yields mate -3 and cp -30000.
        const int plies = quillorn::MateScore - std::abs(score);
        const int moves = (plies + 1) / 2;
        out.cp = sign * (score > 0 ? MateEvalCp : -MateEvalCp);
        out.mate = sign * (score > 0 ? moves : -moves);
    } else {
        out.cp = sign * score;
    }
    return out;
}

void setScore(PositionAnalysis& out, const Evaluation& e) {
    out.evalCp = e.cp;
    out.mate = e.mate;
    out.known = e.known;
}

// The search's principal variation in SAN, as far as it is legal and at most
// BestLinePlies long; a search stopped by the clock may leave a line of its
// unfinished depth, so only one that starts with the best move is used.
std::vector<std::string> bestLine(const Engine& engine, chess::Move best) {
    const quillorn::ThreadState& thread = engine.mainThread;
    std::vector<std::string> line;
    // A copy, because the line is played out on it while the engine's board must stay at the root.
    // SAN depends on the position before the move, so each move is written before it is made.
    chess::Board board = engine.board;
    const int length = std::min<int>(thread.pvLength[0], BestLinePlies);
    if (length == 0 || static_cast<chess::Move>(thread.pvTable[0][0]) != best) {
        return {pgn::toSan(board, best)};
    }
    for (int i = 0; i < length; ++i) {
        const auto move = static_cast<chess::Move>(thread.pvTable[0][i]);
        chess::MoveList legal;
        quillorn::generateLegalMoves(legal, board);
        if (std::find(legal.moves, legal.moves + legal.count, move) == legal.moves + legal.count)
            break;
        line.push_back(pgn::toSan(board, move));
        chess::makeMove(board, move);
    }
    return line;
}

// What one position's searches found: the position itself and, when a move
// was played from it, that move's score.
struct RootSearches {
    PositionAnalysis position;
    Evaluation played;
};

// Sets up the position, searches it freely, and searches the played move alone if it differs from
// the best one. The engine is reused between calls, so everything describing the free search is
// copied out before the second search starts.
RootSearches analysePosition(Engine& engine, const std::string& positionArgs,
                             const AnalysisSettings& settings, chess::Move played) {
    const quillorn::SearchLimits& limits = settings.limits;
    std::istringstream command(positionArgs);
    quillorn::positionCommand(engine, command);
    quillorn::ucinewgameCommand(engine);
    RootSearches out;
    PositionAnalysis& p = out.position;
    if (!quillorn::hasLegalMove(engine.board)) {
        // The game is over: a mated side has lost, a stalemate is level.
        p.bestMove = "0000";
        // No search runs here, so a result left from the previous position must not reach
        // whitesEvaluation. A mated side then scores -MateScore, zero plies from mate: cp -30000
        // and mate 0 if it is White. A stalemate keeps the default of 0.
        engine.rootResult = quillorn::RootResult::Unknown;
        if (quillorn::inCheck(engine.board))
            setScore(p, whitesEvaluation(engine, -quillorn::MateScore));
        return out;
    }
    engine.stopFlag.store(false);
    const quillorn::SearchOutcome result = quillorn::searchPosition(engine, limits, false);
    p.bestMove = chess::moveToUci(result.bestMove, engine.board.chess960);
    // Without a best move the SAN and the line stay empty, and annotatedPgn checks for that before
    // naming a better move.
    if (result.bestMove != chess::NoMove) {
        p.bestMoveSan = pgn::toSan(engine.board, result.bestMove);
        p.bestLine = bestLine(engine, result.bestMove);
    }
    setScore(p, whitesEvaluation(engine, result.score));
    // The concepts and the swing forecast are computed from the root position itself, from the
    // side to move's input, and not from the search.
    quillorn::Accumulator root;
    quillorn::buildAccumulator(root, engine.board);
    quillorn::LatentVector x;
    quillorn::clippedInput(root, engine.board.sideToMove, x.v.data());
    p.concepts = quillorn::conceptValues(x, engine.board.sideToMove);
    p.driftMse = engine.diagnostics.driftMse;
    p.windowCp = engine.diagnostics.windowCp;
    p.swingCp = quillorn::swing::swingCpFromLatent(*settings.swingHead, x.v.data());
    // Stands when the played move was the best one, and also for the final position, where no move
    // was played.
    out.played = {p.evalCp, p.mate, p.known};
    if (played != chess::NoMove && played != result.bestMove) {
        // The played move alone, in the same engine: what the best move's
        // search learnt stays in its table.
        quillorn::SearchLimits only = limits;
        // The copied limits may already list moves, and the search must be confined to the played
        // one.
        only.searchMoves.count = 0;
        only.searchMoves.push(played);
        engine.stopFlag.store(false);
        const int score = quillorn::searchPosition(engine, only, false).score;
        // Has to follow the second search, since whitesEvaluation also reads the root result held
        // in the engine.
        out.played = whitesEvaluation(engine, score);
    }
    return out;
}

}  // namespace

const char* knownResultText(KnownResult r) {
    switch (r) {
        case KnownResult::WhiteWins:
            return "1-0";
        case KnownResult::Draw:
            return "1/2-1/2";
        case KnownResult::BlackWins:
            return "0-1";
        case KnownResult::Unknown:
            break;
    }
    return nullptr;
}

// A forecast of 120 counts at an evaluation of -150 but not at 250; a mate, at ±30000, is always
// outside the balanced range.
bool isCriticalMoment(const PositionAnalysis& p) {
    return p.swingCp >= CriticalSwingCp && std::abs(p.evalCp) <= CriticalEvalCp;
}

// White going from 1500 to 900 loses 100, as 1500 is capped to 1000 first. Black going from -50 to
// 120 loses 170.
int moverLoss(int beforeCp, int afterCp, bool whiteMoved) {
    const int before = std::clamp(beforeCp, -EvalCapCp, EvalCapCp);
    const int after = std::clamp(afterCp, -EvalCapCp, EvalCapCp);
    const int loss = whiteMoved ? before - after : after - before;
    return std::max(loss, 0);
}

// The result keeps a pointer to `game`, which must outlive it. A start FEN that cannot be set
// gives an analysis without plies.
GameAnalysis analyseGame(const pgn::PgnGame& game, const AnalysisSettings& settings) {
    chess::Board start;
    start.chess960 = game.chess960 ? 1 : 0;
    if (!chess::setFen(start, game.startFen)) return {&game, {}, {}};
    // The position command of every position, the final one included.
    std::string command = "fen " + game.startFen + " moves";
    // Entry i holds the moves before move i, so n moves give n + 1 commands and the list is never
    // empty.
    std::vector<std::string> commands = {command};
    for (const pgn::PgnMove& m : game.moves) {
        command += ' ';
        command += chess::moveToUci(m.move, game.chess960);
        commands.push_back(command);
    }
    // Sized before the workers start and never resized; each index is claimed once, so no two
    // threads write the same element and no lock is needed.
    std::vector<RootSearches> results(commands.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        auto engine = std::make_unique<Engine>();
        quillorn::resizeTable(engine->table, quillorn::DefaultTableEntries);
        engine->selectiveSearch = settings.selective;
        engine->chess960 = game.chess960;
        engine->options.tablebase = settings.tablebase;
        for (std::size_t i = next++; i < commands.size(); i = next++) {
            const chess::Move played = i < game.moves.size() ? game.moves[i].move : chess::NoMove;
            results[i] = analysePosition(*engine, commands[i], settings, played);
        }
    };
    // At least one worker and no more than there are positions: 8 threads for 5 positions become
    // 5, and 0 becomes 1.
    const int threads = std::clamp<int>(
        settings.threads, 1, static_cast<int>(std::max<std::size_t>(commands.size(), 1)));
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread does a share of the work itself.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    GameAnalysis analysis{&game, {}, results.back().position};
    chess::Board board = start;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        PlyAnalysis ply;
        ply.san = game.moves[i].san;
        ply.uci = chess::moveToUci(game.moves[i].move, board.chess960);
        ply.whiteMoved = board.sideToMove == chess::White;
        ply.before = results[i].position;
        ply.after = results[i].played;
        ply.material = quillorn::materialCount(board);
        ply.expectedBefore = expectedScore(ply.before.evalCp, ply.material);
        ply.expectedAfter = expectedScore(ply.after.cp, ply.material);
        // The side to move, UCI text and material above belong to the position before the move, so
        // the board advances only after they are read.
        chess::makeMove(board, game.moves[i].move);
        ply.fenAfter = chess::toFen(board);
        // The engine's own best move gave nothing away and is not judged,
        // nor a move that keeps a known result.
        const bool keptResult =
            ply.before.known != KnownResult::Unknown && ply.before.known == ply.after.known;
        // When skipped, both losses stay 0 and the judgement None. Two Unknown results do not
        // count as a kept result, so ordinary moves are still judged.
        if (ply.before.bestMove != ply.uci && !keptResult) {
            ply.moverLossCp = moverLoss(ply.before.evalCp, ply.after.cp, ply.whiteMoved);
            ply.expectedLoss =
                expectedScoreLoss(ply.before.evalCp, ply.after.cp, ply.whiteMoved, ply.material);
            ply.judgement = judge(ply.expectedLoss);
        }
        analysis.plies.push_back(std::move(ply));
    }
    return analysis;
}

PlayerSummary playerSummary(const GameAnalysis& game, bool white) {
    PlayerSummary out;
    double accuracy = 0;
    double plainAccuracy = 0;
    double weights = 0;
    double loss = 0;
    int moves = 0;
    for (const PlyAnalysis& ply : game.plies) {
        if (ply.whiteMoved != white) continue;
        ++moves;
        const double weight = moveWeight(ply.expectedBefore, ply.expectedLoss);
        accuracy += weight * moveAccuracy(ply.expectedLoss);
        plainAccuracy += moveAccuracy(ply.expectedLoss);
        weights += weight;
        loss += ply.moverLossCp;
        out.inaccuracies += ply.judgement == Judgement::Inaccuracy;
        out.mistakes += ply.judgement == Judgement::Mistake;
        out.blunders += ply.judgement == Judgement::Blunder;
    }
    if (moves > 0) {
        // Weights can add up to 0 when every position was fully decided and nothing was lost; the
        // plain mean avoids dividing by zero. With weights 1 and 0.2 and accuracies 100 and 40.96,
        // the weighted mean is about 90.2.
        out.accuracy = weights > 0 ? accuracy / weights : plainAccuracy / moves;
        out.acpl = loss / moves;
    }
    return out;
}

}  // namespace analyse
