// The script of the report page: a board per game that shows the position of
// the selected ply, stepped with the arrow keys (Home and End jump) or
// selected by a click on a move row or the evaluation chart.
#pragma once

namespace analyse {

// Reads what the page's sections carry: a game's <svg class="board"> with the
// start FEN in data-fen, its move rows <tr data-ply="k"> with data-fen (after
// the move), data-move and data-best (UCI), data-label, data-best-san,
// data-judgement and data-eval, the chart's <rect class="ply-hit"
// data-ply="k"> and <line class="cursor">, and the buttons with data-step
// ("first", "prev", "next", "last", "flip"). The board's data-fen and
// data-orientation always tell what it shows.
extern const char* const BoardScript;

}  // namespace analyse
