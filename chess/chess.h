// The whole chess rules kit.
#pragma once

#include "chess/attacks.h"
#include "chess/bitboard.h"
#include "chess/board.h"
#include "chess/draw_rules.h"
#include "chess/fen.h"
#include "chess/makemove.h"
#include "chess/movegen.h"
#include "chess/notation.h"
#include "chess/polyglot_random.h"
#include "chess/types.h"
#include "chess/zobrist.h"
