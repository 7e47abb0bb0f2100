// A search file that reaches up to the engine that owns the search.
#include "chess/board.h"
#include "engine/engine.h"
