#include <stdexcept>
#include <string>

#include "chess/chess.h"
#include "engine/output.h"
#include "engine/rules.h"
#include "eval/evaluate.h"
#include "eval/weights.h"
#include "uci/commands.h"

namespace quillorn {

std::uint64_t countLeaves(chess::Board& board, int depth) {
    if (depth == 0) return 1;
    chess::MoveList list;
    generateLegalMoves(list, board);
    if (depth == 1) return list.count;
    std::uint64_t leaves = 0;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        chess::makeMove(board, list.move(i));
        leaves += countLeaves(board, depth - 1);
        chess::unmakeMove(board, list.move(i));
    }
    return leaves;
}

int perftDepth(std::istream& args) {
    std::string word;
    std::int64_t depth = -1;
    if (!(args >> word) || !parseSaturatingInt(word, depth) || depth < 0 || depth > 7) {
        throw std::invalid_argument("perft: depth needs a number from 0 to 7");
    }
    return static_cast<int>(depth);
}

void perftCommand(Engine& engine, std::istream& args) {
    const int depth = perftDepth(args);
    writeOutput("perft " + std::to_string(countLeaves(engine.board, depth)) + "\n");
}

void evalCommand(Engine& engine) {
    if (modelWeights() == nullptr) return;
    ThreadState& thread = engine.mainThread;
    thread.board = engine.board;
    buildAccumulator(thread.accumulators[0], thread.board);
    writeOutput("eval " + std::to_string(evaluate(thread, 0)) + "\n");
}

}  // namespace quillorn
