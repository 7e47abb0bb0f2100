#include "tools/bootstrap/predictor_bootstrap.h"

#include "search/splitmix64.h"
#include "tools/bootstrap/unit_groups.h"

namespace quillorn::bootstrap {

namespace {

// Hidden units with a meaning; the rest are small random features.
enum HiddenUnit {
    SideToMoveLeads,
    OtherSideLeads,
    SideToMoveInDanger,
    OtherSideInDanger,
    Endgame,
    FirstRandomUnit
};

constexpr float ReadMaterial = 0.1f;
constexpr float ReadDanger = 0.2f;
constexpr float ReadEndgame = 0.05f;
constexpr float LeadGrows = 0.09f;
constexpr float DangerGrows = 0.05f;
constexpr float KingsActivate = 0.02f;
constexpr float RandomRead = 0.03f;
constexpr float RandomBias = 0.06f;
constexpr float RandomWrite = 0.01f;
constexpr float OutputBias = 0.005f;

struct Predictor {
    std::vector<float> weights = std::vector<float>(PredictorFloats, 0.0f);

    float& w1(int unit, int input) {
        return weights[PredictorW1Offset + unit * LatentSize + input];
    }
    float& b1(int unit) { return weights[PredictorB1Offset + unit]; }
    float& w2(int output, int unit) {
        return weights[PredictorW2Offset + output * PredictorHidden + unit];
    }
    float& b2(int output) { return weights[PredictorB2Offset + output]; }
};

// Input index of a unit in the side to move's half (own) or the other half.
int input(int unit, bool own) {
    return own ? unit : HiddenSize + unit;
}

}  // namespace

std::vector<float> bootstrapPredictor() {
    SplitMix64 rng{0x9E7D1C7ED5EEDull};
    Predictor p;

    for (int unit = 0; unit < HiddenSize; ++unit) {
        for (const bool own : {true, false}) {
            const int x = input(unit, own);
            const float side = own ? 1.0f : -1.0f;
            if (MaterialUnits.contains(unit)) {
                p.w1(SideToMoveLeads, x) = side * ReadMaterial;
                p.w1(OtherSideLeads, x) = -side * ReadMaterial;
                p.w2(x, SideToMoveLeads) = side * LeadGrows;
                p.w2(x, OtherSideLeads) = -side * LeadGrows;
            }
            if (KingDangerUnits.contains(unit)) {
                const HiddenUnit danger = own ? SideToMoveInDanger : OtherSideInDanger;
                p.w1(danger, x) = ReadDanger;
                p.w2(x, danger) = DangerGrows;
            }
            if (EndgameKingUnits.contains(unit)) {
                p.w1(Endgame, x) = ReadEndgame;
                p.w2(x, Endgame) = KingsActivate;
            }
        }
    }

    for (int unit = FirstRandomUnit; unit < PredictorHidden; ++unit) {
        for (int x = 0; x < LatentSize; ++x) p.w1(unit, x) = rng.uniform(-RandomRead, RandomRead);
        p.b1(unit) = rng.uniform(0.0f, RandomBias);
    }
    for (int x = 0; x < LatentSize; ++x) {
        for (int unit = FirstRandomUnit; unit < PredictorHidden; ++unit) {
            p.w2(x, unit) = rng.uniform(-RandomWrite, RandomWrite);
        }
        p.b2(x) = rng.uniform(-OutputBias, OutputBias);
    }
    return p.weights;
}

}  // namespace quillorn::bootstrap
