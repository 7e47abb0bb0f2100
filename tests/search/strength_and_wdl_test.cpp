// The strength levels' plans, the search they run and their random choice,
// and the win/draw/loss model.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "chess/chess.h"
#include "engine/engine.h"
#include "search/node_search.h"
#include "search/search_kind.h"
#include "search/strength.h"
#include "search/tablebase.h"
#include "search/win_draw_loss.h"

namespace quillorn {
namespace {

TEST(StrengthPlan, HigherLevelsSearchMoreAndChooseMoreStrictly) {
    StrengthPlan previous = strengthPlan(MinimumElo);
    EXPECT_TRUE(previous.active);
    EXPECT_GT(previous.lines, 1);
    EXPECT_GT(previous.temperatureCp, 0);
    for (int elo = MinimumElo + 10; elo <= MaximumElo; elo += 10) {
        const StrengthPlan plan = strengthPlan(elo);
        EXPECT_GE(plan.nodes, previous.nodes) << elo;
        EXPECT_LE(plan.temperatureCp, previous.temperatureCp) << elo;
        EXPECT_EQ(plan.lines == 1, plan.selective) << elo;
        EXPECT_TRUE(!plan.selective || plan.temperatureCp == 0) << elo;
        previous = plan;
    }
    EXPECT_TRUE(strengthPlan(MaximumElo).selective);
    EXPECT_EQ(strengthPlan(MaximumElo).nodes, std::numeric_limits<std::uint64_t>::max())
        << "the top level is full strength";
    // Out of range levels are the range's ends.
    EXPECT_EQ(strengthPlan(100).nodes, strengthPlan(MinimumElo).nodes);
    EXPECT_EQ(strengthPlan(4000).nodes, strengthPlan(MaximumElo).nodes);
}

// Levels from 2000 up run the selective search and those below the
// reference one, whatever the option says; without a level the option
// chooses.
TEST(StrengthPlan, LevelsChooseTheirSearchElseTheOptionDoes) {
    struct Case {
        bool option;
        int elo;  // 0: UCI_LimitStrength off
        const SearchKind* search;
    };
    auto engine = std::make_unique<Engine>();
    for (const Case& c : std::vector<Case>{{false, 0, &ReferenceSearch},
                                           {true, 0, &SelectiveSearch},
                                           {true, 1990, &ReferenceSearch},
                                           {false, 2000, &SelectiveSearch},
                                           {true, MaximumElo, &SelectiveSearch}}) {
        engine->selectiveSearch = c.option;
        const StrengthPlan plan = c.elo == 0 ? StrengthPlan{} : strengthPlan(c.elo);
        EXPECT_EQ(&chooseSearch(*engine, plan), c.search) << c.option << " " << c.elo;
    }
}

TEST(StrengthChoice, PicksNearBestLinesByTheirDistanceFromTheBest) {
    std::uint64_t random = 12345;
    const std::vector<int> scores = {50, 40, 0, -200};  // best first
    std::array<int, 4> picked{};
    for (int i = 0; i < 10000; ++i) picked[chooseLine(scores, 30, random)] += 1;
    // Weights 1, exp(-1/3), exp(-5/3); the line 250 cp behind is never played.
    EXPECT_NEAR(picked[0] / 10000.0, 0.524, 0.03);
    EXPECT_NEAR(picked[1] / 10000.0, 0.376, 0.03);
    EXPECT_NEAR(picked[2] / 10000.0, 0.099, 0.02);
    EXPECT_EQ(picked[3], 0);

    EXPECT_EQ(chooseLine(scores, 0, random), 0u) << "no temperature, no choice";
    EXPECT_EQ(chooseLine({50}, 30, random), 0u);
    for (const int sure : {MateScore - 5, TablebaseWin - 3, 5 - MateScore}) {
        EXPECT_EQ(chooseLine({sure, sure - 1, sure - 2}, 60, random), 0u) << sure;
    }
}

TEST(WinDrawLoss, SumsToAThousandMirrorsAndRisesWithTheScore) {
    for (const int material : {0, 10, 40, 78}) {
        WinDrawLoss previous = winDrawLoss(-2000, material);
        for (int score = -2000; score <= 2000; score += 10) {
            const WinDrawLoss wdl = winDrawLoss(score, material);
            const WinDrawLoss mirrored = winDrawLoss(-score, material);
            EXPECT_EQ(wdl.win + wdl.draw + wdl.loss, 1000) << score;
            EXPECT_GE(wdl.draw, 0) << score;
            EXPECT_EQ(wdl.win, mirrored.loss) << score;
            EXPECT_GE(wdl.win, previous.win) << score;
            EXPECT_LE(wdl.loss, previous.loss) << score;
            previous = wdl;
        }
        EXPECT_GT(winDrawLoss(2000, material).win, 950);
    }
    // The same edge is more often a draw with little material left.
    EXPECT_GT(winDrawLoss(150, 10).draw, winDrawLoss(150, 70).draw);
    // Mates and table results are sure.
    for (const int score : {MateScore - 1, MateThreshold, TablebaseWin - 40}) {
        EXPECT_EQ(winDrawLoss(score, 30).win, 1000) << score;
        EXPECT_EQ(winDrawLoss(-score, 30).loss, 1000) << score;
    }
    EXPECT_EQ(materialCount(chess::Board()), 78);
    EXPECT_EQ(materialCount(chess::Board("4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1")), 6);
}

}  // namespace
}  // namespace quillorn
