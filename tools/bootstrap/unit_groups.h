// How the bootstrap network divides the 192 first-layer units of each
// perspective; the predictor bootstrap reads the same groups.
#pragma once

#include "eval/weight_layout.h"

namespace quillorn::bootstrap {

struct UnitGroup {
    int first;
    int count;

    bool contains(int unit) const { return unit >= first && unit < first + count; }
};

constexpr UnitGroup MaterialUnits{0, 32};       // own minus enemy material
constexpr UnitGroup PlacementUnits{32, 40};     // own minus enemy piece placement
constexpr UnitGroup PawnUnits{72, 40};          // own minus enemy pawn advancement
constexpr UnitGroup KingDangerUnits{112, 40};   // threats against the own king
constexpr UnitGroup EndgameKingUnits{152, 36};  // own king activity once material is off
constexpr UnitGroup ConceptUnits{FirstConceptUnit, ConceptCount};

static_assert(EndgameKingUnits.first + EndgameKingUnits.count == ConceptUnits.first);

}  // namespace quillorn::bootstrap
