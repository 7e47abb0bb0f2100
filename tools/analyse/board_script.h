// The script of the report page: one game shown at a time (chosen with the
// selector or the index), its board showing the position of the selected
// ply with an evaluation bar and the engine's line, stepped with the arrow
// keys (Home and End jump) or selected by a click on a move or the chart.
#pragma once

namespace analyse {

// Reads what the page's sections carry: a game's <svg class="board"> with the
// start FEN in data-fen and the start's data-start-eval, data-start-expected
// and data-start-line, its move cells <td data-ply="k"> with data-fen (after
// the move), data-move and data-best (UCI), data-label, data-best-san,
// data-judgement, data-eval, data-expected (white's expected score after the
// move) and data-line (the engine's line from there), the chart's <rect
// class="ply-hit" data-ply="k"> and <line class="cursor">, the buttons with
// data-step ("first", "prev", "next", "last", "flip"), the <select
// class="game-select"> and the index rows <tr data-game="n">. The board's
// data-fen and data-orientation, and the bar's data-eval and data-expected,
// always tell what they show.
extern const char* const BoardScript;

}  // namespace analyse
