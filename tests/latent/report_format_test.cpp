// Number formats and rounding rules of the report and progress lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "latent/predictor.h"
#include "latent/report.h"
#include "search/info_line.h"

namespace quillorn {
namespace {

TEST(ReportFormat, GeneralNotationMatchesTheExamples) {
    const std::vector<std::tuple<double, int, std::string>> cases = {
        {0.0, 6, "0"},
        {100.0, 6, "100"},
        {37.5, 6, "37.5"},
        {100.0 / 7, 6, "14.2857"},
        {3.0 * 100.0 / 7.0, 6, "42.8571"},
        {0.000055, 12, "5.5e-05"},
        {0.0015625, 12, "0.0015625"},
        {0.00005, 12, "5e-05"},
        {123456789.0, 6, "1.23457e+08"},
        {12.3f, 6, "12.3"},
    };
    for (const auto& [value, digits, text] : cases) {
        EXPECT_EQ(formatGeneral(value, digits), text) << value;
    }
}

TEST(ReportFormat, ConceptValuesRoundToTenthsWithinZeroToHundred) {
    const std::vector<std::pair<float, std::string>> cases = {
        {37.25f, "37.3"}, {37.24f, "37.2"}, {-5.0f, "0"},    {250.0f, "100"},
        {0.04f, "0"},     {0.05f, "0.1"},   {99.96f, "100"}, {12.0f, "12"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(formatGeneral(conceptValue(v), 6), text) << v;
}

TEST(ReportFormat, TableHitRateIsAPercentOfProbes) {
    // Probes come first and hits second: 3 * 100 / 7.
    EXPECT_EQ(formatGeneral(ttHitPercent(7, 3), 6), "42.8571");
    // A search without probes must report 0, since 0 / 0 would be NaN.
    EXPECT_EQ(formatGeneral(ttHitPercent(0, 0), 6), "0");
    EXPECT_EQ(formatGeneral(ttHitPercent(8, 3), 6), "37.5");
}

TEST(ReportFormat, DriftChoosesTheAspirationHalfWidth) {
    // Both boundaries are pinned: 0.0008 still gives 20, 0.0028 already gives 60. NaN fails every
    // ordered comparison and has to end at the middle width.
    const std::vector<std::pair<double, int>> cases = {
        {0.0, 20},        {0.0008, 20},
        {0.00080001, 40}, {0.001, 40},
        {0.0028, 60},     {0.01, 60},
        {1.0, 60},        {std::numeric_limits<double>::quiet_NaN(), 40}};
    for (const auto& [drift, window] : cases) EXPECT_EQ(windowForDrift(drift), window) << drift;
}

TEST(InfoLine, FormatsScoresMatesAndSpeed) {
    struct Case {
        InfoFields fields;
        std::string expected;
    };
    // Mate scores lose one point per ply from 30000 and print in moves: 29997 is 3 plies, (3 + 1)
    // / 2 = 2. 29908 still prints as a mate, 29907 as centipawns. Speed is nodes * 1000 / time,
    // cut to a whole number (20000 / 3 = 6666), with 0 ms counted as 1.
    const std::vector<Case> cases = {
        {{1, 1, 0, 17, 0, 0},
         "info depth 1 seldepth 1 score cp 0 nodes 17 nps 17000 time 0 hashfull 0 pv e2e4\n"},
        // 40 days of analysis: beyond 32-bit milliseconds.
        {{60, 80, 12, 6912000000000, 3456000000, 0},
         "info depth 60 seldepth 80 score cp 12 nodes 6912000000000 nps 2000000 time 3456000000 "
         "hashfull 0 pv e2e4\n"},
        {{3, 5, 29999, 100, 1, 4},
         "info depth 3 seldepth 5 score mate 1 nodes 100 nps 100000 time 1 hashfull 4 pv e2e4\n"},
        {{3, 5, 29997, 100, 4, 4},
         "info depth 3 seldepth 5 score mate 2 nodes 100 nps 25000 time 4 hashfull 4 pv e2e4\n"},
        {{3, 5, -29998, 10, 2, 0},
         "info depth 3 seldepth 5 score mate -1 nodes 10 nps 5000 time 2 hashfull 0 pv e2e4\n"},
        {{3, 5, -29996, 10, 2, 0},
         "info depth 3 seldepth 5 score mate -2 nodes 10 nps 5000 time 2 hashfull 0 pv e2e4\n"},
        {{9, 9, 29908, 1, 2, 1000},
         "info depth 9 seldepth 9 score mate 46 nodes 1 nps 500 time 2 hashfull 1000 pv e2e4\n"},
        {{9, 9, -29908, 1, 2, 0},
         "info depth 9 seldepth 9 score mate -46 nodes 1 nps 500 time 2 hashfull 0 pv e2e4\n"},
        {{9, 9, 29907, 1, 2, 0},
         "info depth 9 seldepth 9 score cp 29907 nodes 1 nps 500 time 2 hashfull 0 pv e2e4\n"},
        {{1, 1, -35, 20, 3, 0},
         "info depth 1 seldepth 1 score cp -35 nodes 20 nps 6666 time 3 hashfull 0 pv e2e4\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatInfoLine(c.fields, " e2e4"), c.expected);
}

}  // namespace
}  // namespace quillorn
