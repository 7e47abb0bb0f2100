#include "tools/selfplay/self_play_game.h"

#include <cstdlib>

#include "chess/side_to_move.h"
#include "engine/engine.h"
#include "search/driver.h"
#include "search/splitmix64.h"
#include "uci/commands.h"

namespace quillorn::selfplay {
namespace {

constexpr int MateScore = 29908;

SearchOutcome search(Engine& engine, std::uint64_t nodes) {
    engine.stopFlag.store(false);
    SearchLimits limits;
    limits.nodeLimit = nodes;
    return searchPosition(engine, limits, false);
}

bool isCaptureOrPromotion(const chess::Board& board, chess::Move move) {
    const int type = chess::moveType(move);
    if (type == chess::Promotion || type == chess::EnPassant) return true;
    return type != chess::Castling && board.mailbox[chess::moveTo(move)] != chess::NoPiece;
}

bool isThreefold(const chess::Board& board) {
    const int n = static_cast<int>(board.history.size());
    return n >= 2 && chess::isRepetition(board, 2, n - 2);
}

// Leaves the engine's board at a random opening whose balance check passed.
void playOpening(Engine& engine, const GameSettings& settings, SplitMix64& rng) {
    for (;;) {
        engine.board = chess::Board();
        bool playable = true;
        for (int ply = 0; ply < settings.randomPlies && playable; ++ply) {
            chess::MoveList moves;
            generateLegalMoves(moves, engine.board);
            playable = moves.count > 0;
            if (playable) chess::makeMove(engine.board, moves.move(rng.next() % moves.count));
        }
        if (!playable || !hasLegalMove(engine.board)) continue;
        const SearchOutcome outcome = search(engine, settings.openingNodes);
        if (std::abs(outcome.score) <= settings.openingMaxScore) return;
    }
}

GameResult winnerFromWhiteScore(int whiteScore) {
    return whiteScore > 0 ? GameResult::WhiteWins : GameResult::BlackWins;
}

}  // namespace

std::vector<PackedPosition> playGame(Engine& engine, const GameSettings& settings,
                                     std::uint32_t gameId) {
    SplitMix64 rng{settings.seed * 0x9E3779B97F4A7C15ull + gameId};
    ucinewgameCommand(engine);
    engine.selectiveSearch = settings.selective;
    playOpening(engine, settings, rng);

    std::vector<PackedPosition> records;
    GameResult result = GameResult::Draw;
    int winStreak = 0;  // signed: plies in a row with a decisive score for one side
    int drawStreak = 0;
    chess::Board& board = engine.board;
    for (int ply = settings.randomPlies;; ++ply) {
        if (!hasLegalMove(board)) {
            if (inCheck(board)) {
                result = board.sideToMove == chess::White ? GameResult::BlackWins
                                                          : GameResult::WhiteWins;
            }
            break;
        }
        if (board.halfmoveClock >= 100 || chess::isInsufficientMaterial(board) ||
            isThreefold(board) || ply >= settings.maxPlies) {
            break;
        }
        const SearchOutcome outcome = search(engine, settings.nodesPerMove);
        const int score = outcome.score;
        const bool mate = std::abs(score) >= MateScore;
        const bool quiet =
            !mate && !inCheck(board) && !isCaptureOrPromotion(board, outcome.bestMove);
        records.push_back(
            packPosition(board, mate ? (score > 0 ? ScoreCap : -ScoreCap) : score, ply, quiet));

        const int whiteScore = board.sideToMove == chess::White ? score : -score;
        if (std::abs(whiteScore) >= settings.resignScore) {
            const int sign = whiteScore > 0 ? 1 : -1;
            winStreak = winStreak * sign > 0 ? winStreak + sign : sign;
        } else {
            winStreak = 0;
        }
        if (std::abs(winStreak) >= settings.resignPlies) {
            result = winnerFromWhiteScore(winStreak);
            break;
        }
        drawStreak = ply >= settings.drawFromPly && std::abs(score) <= settings.drawScore
                         ? drawStreak + 1
                         : 0;
        if (drawStreak >= settings.drawPlies) break;
        chess::makeMove(board, outcome.bestMove);
    }
    for (PackedPosition& record : records) {
        setResult(record, result);
        record.game = gameId;
    }
    return records;
}

}  // namespace quillorn::selfplay
