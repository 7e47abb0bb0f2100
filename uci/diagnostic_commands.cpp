/*
 * Answers the commands that inspect a position without searching it: a count of leaf nodes, a
 * drawing of the board and the static evaluation. The count works on its own copy of the board and
 * polls the engine's stop flag, while the evaluation borrows the main thread's state.
 */
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/evaluate.h"
#include "eval/weights.h"
#include "search/node_search.h"
#include "search/output.h"
#include "uci/commands.h"

namespace quillorn {

// Depth 1 returns the length of the legal move list without making the moves; from the starting
// position, depth 2 adds 20 replies for each of 20 moves, 400. The board is restored on return.
// After a stop the sum is partial, so the caller must discard it.
std::uint64_t countLeaves(chess::Board& board, int depth, const std::atomic<bool>* stop) {
    if (depth == 0) return 1;
    // Often enough for an answer within a millisecond, rarely enough to cost nothing.
    if (stop != nullptr && depth >= 3 && stop->load(std::memory_order_relaxed)) return 0;
    chess::MoveList list;
    generateLegalMoves(list, board);
    if (depth == 1) return list.count;
    std::uint64_t leaves = 0;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        chess::makeMove(board, list.move(i));
        leaves += countLeaves(board, depth - 1, stop);
        chess::unmakeMove(board, list.move(i));
    }
    return leaves;
}

int perftDepth(std::istream& args) {
    std::string word;
    std::int64_t depth = -1;
    // A number too large for 64 bits saturates and then fails the range check, so the cast below
    // can't overflow.
    if (!(args >> word) || !parseSaturatingInt(word, depth) || depth < 0 || depth > 7) {
        throw std::invalid_argument("perft: depth needs a number from 0 to 7");
    }
    return static_cast<int>(depth);
}

void runPerft(Engine& engine, int depth) {
    markFirstDepthDone(engine);  // from now on a stop ends the count at once
    chess::Board board = engine.board;
    const std::uint64_t leaves = countLeaves(board, depth, &engine.stopFlag);
    markEnding(engine);
    // Below depth 3 the count never looks at the stop and is always whole.
    writeOutput(depth >= 3 && searchStopped(engine) ? "info string perft stopped\n"
                                                    : "perft " + std::to_string(leaves) + "\n");
}

void displayCommand(Engine& engine) {
    const chess::Board& board = engine.board;
    std::string text = "\n +---+---+---+---+---+---+---+---+\n";
    // Starts at rank 7 so that the eighth rank is printed on top; e4 is rank 3, file 4, mailbox
    // index 28.
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            const int piece = board.mailbox[rank * 8 + file];
            text += " | ";
            text += piece == chess::NoPiece ? ' ' : chess::PieceLetters[piece];
        }
        text += " | " + std::to_string(rank + 1) + "\n +---+---+---+---+---+---+---+---+\n";
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char key[17];
    std::snprintf(key, sizeof key, "%016llX", static_cast<unsigned long long>(board.key));
    text +=
        "   a   b   c   d   e   f   g   h\n\nFen: " + chess::toFen(board) + "\nKey: " + key + "\n";
    writeOutput(text);
}

void evalCommand(Engine& engine) {
    if (modelWeights() == nullptr) return;
    // Overwrites the main thread's board and first accumulator, so no search may be running; the
    // command loop waits for the job to end before it dispatches this. The accumulator must be
    // built from the board before evaluate reads it.
    ThreadState& thread = engine.mainThread;
    thread.board = engine.board;
    buildAccumulator(thread.accumulators[0], thread.board);
    writeOutput("eval " + std::to_string(evaluate(thread.accumulators[0], thread.board)) + "\n");
}

}  // namespace quillorn
