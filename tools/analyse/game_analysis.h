// The engine's view of every position of a game: its score from white's
// point of view, best move, concept readout and root forecast.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "latent/report.h"
#include "latent/swing_head.h"
#include "tools/analyse/judgement.h"
#include "tools/pgn/pgn_game.h"

namespace analyse {

constexpr int MateEvalCp = 30000;
// Beyond this the game is decided: centipawn losses are measured on
// evaluations capped here, so that a won position's swings (or a slower mate)
// do not swell a player's average loss.
constexpr int EvalCapCp = 1000;

// A critical moment: a position still balanced (|evaluation| at most
// CriticalEvalCp, where a swing moves the expected result most) whose swing
// forecast reaches CriticalSwingCp: on real games about one balanced ply in
// six, followed by a large change far more often than the others.
constexpr int CriticalSwingCp = 100;
constexpr int CriticalEvalCp = 200;

// The number of moves of the engine's best line that the page shows.
constexpr std::size_t BestLinePlies = 6;

// A result that is certain before any search: the endgame tables' (the
// fifty-move rule counted), or a draw for too little material to mate.
enum class KnownResult { Unknown, WhiteWins, Draw, BlackWins };

// A search score from white's point of view.
struct Evaluation {
    int cp = 0;               // ±30000 for a mate, ±20000 for a table win without one
    std::optional<int> mate;  // moves to mate, positive when white mates
    KnownResult known = KnownResult::Unknown;
};

struct PositionAnalysis {
    std::string bestMove;               // UCI; "0000" when the position has no legal move
    std::string bestMoveSan;            // the same move in SAN; "" when there is none
    std::vector<std::string> bestLine;  // SAN, from the best move on, at most BestLinePlies
    int evalCp = 0;                     // white's point of view; ±30000 for a mate
    std::optional<int> mate;            // moves to mate, positive when white mates
    KnownResult known = KnownResult::Unknown;
    quillorn::ConceptValues concepts{};  // [concept][white, black]
    double driftMse = 0;
    int windowCp = 0;
    int swingCp = 0;  // the swing head's forecast; 0 when there is no legal move
};

struct PlyAnalysis {
    std::string san;  // the move played from this position
    std::string uci;  // the same move in UCI
    bool whiteMoved = true;
    PositionAnalysis before;  // the position the move was played in
    // The played move's score in the same root search as the best move's
    // (its own searchmoves search when it is not the best): the position
    // the move led to, as that search saw it.
    Evaluation after;
    std::string fenAfter;  // the position the move led to
    int moverLossCp = 0;   // how much the move worsened the mover's evaluation
    int material = 0;      // quillorn::materialCount before the move
    // White's expected score before the move (the best move's score) and
    // after it (the played move's), at the material before the move.
    double expectedBefore = 0.5;
    double expectedAfter = 0.5;
    double expectedLoss = 0;  // how much of the mover's expected score it gave away
    Judgement judgement = Judgement::None;
};

struct GameAnalysis {
    const pgn::PgnGame* game;
    std::vector<PlyAnalysis> plies;
    PositionAnalysis lastPosition;  // the position after the last move
};

struct AnalysisSettings {
    quillorn::SearchLimits limits;
    int threads = 1;
    bool selective = true;  // the Selective Search option; false: the reference search
    // Loaded once (quillorn::loadTablebases) and shared by every engine.
    quillorn::TablebaseSettings tablebase;
    const quillorn::swing::SwingHead* swingHead = &quillorn::swing::builtInSwingHead();
};

// Searches every position of the game's main line, the one after the last
// move included, each after ucinewgame with the moves before it as history,
// spread over `threads` engines; where the played move is not the engine's
// best, the same engine then searches it alone (go searchmoves). With a
// depth limit the result does not depend on the thread count.
GameAnalysis analyseGame(const pgn::PgnGame& game, const AnalysisSettings& settings);

// "1-0", "1/2-1/2" or "0-1"; nullptr for KnownResult::Unknown.
const char* knownResultText(KnownResult r);

bool isCriticalMoment(const PositionAnalysis& p);

// The mover's loss from `before` to `after` (both white's point of view,
// capped at ±EvalCapCp), never negative.
int moverLoss(int beforeCp, int afterCp, bool whiteMoved);

// The accuracy, average centipawn loss and judged moves of one side's moves;
// accuracy and average loss are empty when the side made no move.
PlayerSummary playerSummary(const GameAnalysis& game, bool white);

}  // namespace analyse
