#include "search/selective_tables.h"

#include <algorithm>
#include <type_traits>

#include "search/tunables.h"

namespace quillorn {
namespace {

template <typename Value, typename Apply>
void forEachValue(Value& value, Apply& apply) {
    apply(value);
}

template <typename Value, std::size_t N, typename Apply>
void forEachValue(std::array<Value, N>& values, Apply& apply) {
    for (Value& value : values) forEachValue(value, apply);
}

int historyBonus(int depth) {
    return std::min(tuned(HistoryBonusPerPly) * depth * depth, tuned(HistoryBonusMax));
}

void updateQuietHistory(SelectiveTables& tables, const chess::Board& board, int ply,
                        chess::Move move, int bonus) {
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    updateHistory(tables.quiet[board.sideToMove][from][to], bonus);
    for (int back = 1; back <= 2; ++back) {
        if (PieceToHistory* history = tables.continuationAt(ply, back)) {
            updateHistory((*history)[board.mailbox[from]][to], bonus);
        }
    }
}

}  // namespace

void clearSelectiveTables(SelectiveTables& tables) {
    forEachLearnedTable(tables, [](auto& table, BetweenSearches) {
        auto clear = [](auto& value) { value = {}; };
        forEachValue(table, clear);
    });
    tables.stack.fill(PlyState{});
}

void ageSelectiveTables(SelectiveTables& tables) {
    forEachLearnedTable(tables, [](auto& table, BetweenSearches rule) {
        if (rule != BetweenSearches::Halve) return;
        auto halve = [](auto& value) {
            value = static_cast<std::remove_reference_t<decltype(value)>>(value / 2);
        };
        forEachValue(table, halve);
    });
    tables.stack.fill(PlyState{});
}

void rewardCutoff(SelectiveTables& tables, const chess::Board& board, int ply, int depth,
                  chess::Move best, bool tactical, const TriedMoves& tried) {
    const int bonus = historyBonus(depth);
    if (tactical) {
        updateHistory(captureHistory(tables, board, best), bonus);
    } else {
        PlyState& state = tables.at(ply);
        if (state.killers[0] != best) {
            state.killers[1] = state.killers[0];
            state.killers[0] = best;
        }
        const int pieceTo = tables.at(ply - 1).pieceTo;
        if (pieceTo != NoPieceTo) tables.counter[pieceTo / 64][pieceTo % 64] = best;
        updateQuietHistory(tables, board, ply, best, bonus);
        for (int i = 0; i < tried.quietCount; ++i) {
            updateQuietHistory(tables, board, ply, tried.quiets[i], -bonus);
        }
    }
    for (int i = 0; i < tried.captureCount; ++i) {
        updateHistory(captureHistory(tables, board, tried.captures[i]), -bonus);
    }
}

}  // namespace quillorn
