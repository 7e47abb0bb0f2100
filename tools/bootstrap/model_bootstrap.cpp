#include "tools/bootstrap/model_bootstrap.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "eval/piece_square.h"
#include "search/splitmix64.h"
#include "tools/bootstrap/unit_groups.h"

namespace quillorn::bootstrap {

namespace {

enum Kind { Pawn, Knight, Bishop, Rook, Queen, King };

// A feature row seen from the perspective that owns the accumulator: own
// pieces are codes 0..5, enemy pieces 6..11; rank counts from the piece's own
// back rank.
struct Feature {
    bool own;
    int kind;
    int file;
    int rank;
};

Feature featureOf(int row) {
    const int code = row / 64;
    const int square = row % 64;
    const bool own = code < 6;
    return {own, code % 6, square % 8, own ? square / 8 : 7 - square / 8};
}

int centrality(int file, int rank) {
    return 14 - std::abs(2 * file - 7) - std::abs(2 * rank - 7);
}

bool wingFile(int file) {
    return file <= 2 || file >= 5;
}

float pawnUnits(int kind) {
    return static_cast<float>(PieceValues[kind]) / 100.0f;
}

float sideSign(const Feature& f) {
    return f.own ? 1.0f : -1.0f;
}

float spread(float lo, float hi, int index, int count) {
    return lo + (hi - lo) * static_cast<float>(index) / static_cast<float>(count - 1);
}

// Per-unit random emphasis of each piece kind (or pawn file), so the units of
// a group are not exact copies of one another.
using Emphasis = std::array<std::array<float, 8>, HiddenSize>;

Emphasis drawEmphasis(SplitMix64& rng) {
    Emphasis emphasis{};
    for (int unit = 0; unit < HiddenSize; ++unit) {
        float spreadWidth = 0.2f;
        if (MaterialUnits.contains(unit)) spreadWidth = 0.05f;
        if (PlacementUnits.contains(unit)) spreadWidth = 0.3f;
        for (float& e : emphasis[unit]) e = rng.uniform(1.0f - spreadWidth, 1.0f + spreadWidth);
    }
    return emphasis;
}

float materialValue(const Feature& f, float emphasis) {
    return sideSign(f) * 0.05f * pawnUnits(f.kind) * emphasis;
}

float placementValue(const Feature& f, float emphasis) {
    const int c = centrality(f.file, f.rank);
    int bonus = 0;
    switch (f.kind) {
        case Pawn:
            bonus = c;
            break;
        case Knight:
            bonus = 5 * c;
            break;
        case Bishop:
            bonus = 2 * c;
            break;
        case Rook:
            bonus = (f.rank == 6 ? 20 : 0) + c;
            break;
        case Queen:
            bonus = c;
            break;
        default:
            break;
    }
    return sideSign(f) * 0.004f * static_cast<float>(bonus) * emphasis;
}

float pawnValue(const Feature& f, float fileEmphasis) {
    if (f.kind != Pawn) return 0.0f;
    return sideSign(f) * 0.004f * static_cast<float>(2 * f.rank * f.rank) * fileEmphasis;
}

// Rises with the enemy's attacking material and the own king's exposure,
// falls with a pawn shield on the wings.
float kingDangerValue(const Feature& f, float emphasis) {
    float v = 0.0f;
    if (f.own) {
        if (f.kind == King) {
            v = 0.1f * static_cast<float>(f.rank);
            if (f.file == 3 || f.file == 4) v += 0.2f;
            if (f.file == 2 || f.file == 5) v += 0.05f;
        }
        if (f.kind == Pawn && wingFile(f.file)) v = f.rank == 1 ? -0.04f : f.rank == 2 ? -0.02f : 0;
    } else {
        switch (f.kind) {
            case Pawn:
                v = f.rank >= 4 && wingFile(f.file) ? 0.02f : 0.0f;
                break;
            case Knight:
            case Bishop:
                v = 0.03f;
                break;
            case Rook:
                v = 0.05f;
                break;
            case Queen:
                v = 0.3f;
                break;
            default:
                break;
        }
    }
    return v * emphasis;
}

// Own king centralisation, worth something only once the pieces are gone.
float endgameKingValue(const Feature& f, float materialWeight) {
    const int c = centrality(f.file, f.rank);
    if (f.kind == King) return (f.own ? 0.05f : -0.02f) * static_cast<float>(c);
    if (f.kind == Pawn) return 0.0f;
    return -materialWeight * pawnUnits(f.kind);
}

// Concept 0: own non-king material / 40 pawns; 1: centralisation of own
// pieces; 2: own pawn advancement; 3: own king shelter.
float conceptValue(int conceptIndex, const Feature& f) {
    if (!f.own) return conceptIndex == 3 && f.kind == Queen ? -0.2f : 0.0f;
    switch (conceptIndex) {
        case 0:
            return pawnUnits(f.kind) / 40.0f;
        case 1:
            if (f.kind == Pawn || f.kind == King) return 0.0f;
            return static_cast<float>(centrality(f.file, f.rank)) / 60.0f;
        case 2:
            if (f.kind != Pawn || f.rank == 0) return 0.0f;
            return static_cast<float>((f.rank - 1) * (f.rank - 1)) / 50.0f;
        default:
            if (f.kind == King && f.rank == 0) return wingFile(f.file) ? 0.4f : 0.1f;
            if (f.kind == King && f.rank == 1) return wingFile(f.file) ? 0.15f : 0.05f;
            if (f.kind == Pawn && wingFile(f.file)) {
                return f.rank == 1 ? 0.08f : f.rank == 2 ? 0.04f : 0.0f;
            }
            return 0.0f;
    }
}

struct UnitShape {
    float bias;
    float outputWeight;  // side to move; the other perspective gets the negation
};

UnitShape unitShape(int unit) {
    const auto within = [unit](const UnitGroup& g) { return unit - g.first; };
    if (MaterialUnits.contains(unit)) {
        return {spread(0.2f, 0.8f, within(MaterialUnits), MaterialUnits.count), 0.3125f};
    }
    if (PlacementUnits.contains(unit)) {
        return {spread(0.3f, 0.7f, within(PlacementUnits), PlacementUnits.count), 0.015f};
    }
    if (PawnUnits.contains(unit)) {
        return {spread(0.3f, 0.7f, within(PawnUnits), PawnUnits.count), 0.02f};
    }
    if (KingDangerUnits.contains(unit)) {
        return {spread(-0.6f, -0.2f, within(KingDangerUnits), KingDangerUnits.count), -0.05f};
    }
    if (EndgameKingUnits.contains(unit)) {
        return {spread(0.0f, 0.4f, within(EndgameKingUnits), EndgameKingUnits.count), 0.02f};
    }
    constexpr std::array<float, ConceptCount> conceptOutput = {0.0f, 0.1f, 0.1f, 0.1f};
    return {0.0f, conceptOutput[within(ConceptUnits)]};
}

float unitValue(int unit, const Feature& f, const Emphasis& emphasis) {
    const auto& e = emphasis[unit];
    if (MaterialUnits.contains(unit)) return materialValue(f, e[f.kind]);
    if (PlacementUnits.contains(unit)) return placementValue(f, e[f.kind]);
    if (PawnUnits.contains(unit)) return pawnValue(f, e[f.file]);
    if (KingDangerUnits.contains(unit)) return kingDangerValue(f, e[f.kind]);
    if (EndgameKingUnits.contains(unit)) {
        const int i = unit - EndgameKingUnits.first;
        const int n = EndgameKingUnits.count;
        return endgameKingValue(f, spread(0.03f, 0.05f, (7 * i) % n, n));
    }
    return conceptValue(unit - ConceptUnits.first, f);
}

// Small noise off the concept units, never exactly zero: it breaks the
// symmetry between units of a group and keeps every row non-zero.
float jitter(SplitMix64& rng) {
    const float v = rng.uniform(-0.0005f, 0.0005f);
    return std::abs(v) < 0.0001f ? std::copysign(0.0001f, v) : v;
}

}  // namespace

std::vector<float> bootstrapModel() {
    SplitMix64 rng{0x51C0DE5EEDull};
    const Emphasis emphasis = drawEmphasis(rng);
    std::vector<float> model(ModelFloats, 0.0f);

    for (int row = 0; row < FeatureCount; ++row) {
        const Feature f = featureOf(row);
        const bool impossiblePawn = f.kind == Pawn && (f.rank == 0 || f.rank == 7);
        float* out = model.data() + FeatureWeightsOffset + row * HiddenSize;
        for (int unit = 0; unit < HiddenSize; ++unit) {
            if (ConceptUnits.contains(unit)) {
                out[unit] = impossiblePawn ? 0.0f : unitValue(unit, f, emphasis);
            } else {
                const float noise = jitter(rng);
                out[unit] = impossiblePawn ? noise : unitValue(unit, f, emphasis) + noise;
            }
        }
    }

    for (int unit = 0; unit < HiddenSize; ++unit) {
        const UnitShape shape = unitShape(unit);
        model[FeatureBiasOffset + unit] = shape.bias;
        model[OutputWeightsOffset + unit] = shape.outputWeight;
        model[OutputWeightsOffset + HiddenSize + unit] = -shape.outputWeight;
    }

    for (int c = 0; c < ConceptCount; ++c) {
        model[conceptHeadOffset(c, 0) + FirstConceptUnit + c] = 1.0f;
        model[conceptHeadOffset(c, 1) + HiddenSize + FirstConceptUnit + c] = 1.0f;
    }
    model[OutputBiasOffset] = std::bit_cast<float>(std::uint32_t{0x3E55EC34});
    return model;
}

}  // namespace quillorn::bootstrap
