// The volatility labeller's file, search and label, and the labels of the
// window's own outcome.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "chess/chess.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "experiments/forecast/volatility_file.h"
#include "experiments/forecast/volatility_label.h"
#include "experiments/forecast/window_labels.h"
#include "tools/train/eval_samples.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using selfplay::PackedPosition;

// Loads the weights only if none are there yet, so the tests can run in any order or alone. The
// result is a copy, which lets a test change a weight without touching the loaded model.
std::vector<float> loadedModel() {
    if (modelWeights() == nullptr) loadWeights();
    return {modelWeights(), modelWeights() + ModelFloats};
}

// The process id keeps test runs that go on at the same time out of each other's files. Within one
// process the same name gives the same path again.
std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("quillorn-" + name + "-" + std::to_string(::getpid()));
}

TEST(VolatilityLabel, SearchesEveryDepthAndTheFileRoundTrips) {
    loadedModel();
    // White mates in one: Qg7, covered by the f6 pawn.
    chess::Board board("6k1/5p2/5PpQ/8/8/8/8/6K1 w - - 0 1");
    const PackedPosition p = selfplay::packPosition(board, 0, 30, true);
    EXPECT_EQ(fenOfRecord(p), "6k1/5p2/5PpQ/8/8/8/8/6K1 w - - 0 1");
    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, 1u << 14);
    VolatilityRecord record;
    // A node count above 0 shows that the search really ran and that the scores below are not left
    // from the setup.
    EXPECT_GT(labelPosition(*engine, p, 4, record), 0u);
    EXPECT_EQ(std::memcmp(&record.position, &p, sizeof p), 0);
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(record.scores[d - 1], 29999) << d;  // mate at ply 1
    // The slots beyond the labelled depth, here 5 to 16, have to carry the marker, since
    // addVolatilitySamples recognises missing iterations by it.
    for (int d = 5; d <= MaxLabelDepth; ++d) EXPECT_EQ(record.scores[d - 1], UnfinishedScore);

    const auto path = tempPath("volatility-file");
    // A file left by an earlier process with the same id would be resumed instead of created.
    std::filesystem::remove(path);
    const auto header = makeVolatilityHeader(4, 20, 1, 3, blockHash(loadedModel()));
    // On a path that does not exist yet, resuming writes the header and has no records to return.
    // The appends below rely on that header being there.
    EXPECT_TRUE(resumeVolatilityFile(path, header).empty());
    appendVolatilityRecord(path, record);
    appendVolatilityRecord(path, record);
    // Four stray bytes stand for a record whose writing was cut off. The file then has 32 + 2 * 64
    // + 4 = 164 bytes, and resuming has to return two records and shorten it to 160.
    std::ofstream(path, std::ios::binary | std::ios::app) << "torn";
    const auto kept = resumeVolatilityFile(path, header);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(std::memcmp(&kept[1], &record, sizeof record), 0);
    EXPECT_EQ(std::filesystem::file_size(path), sizeof header + 2 * sizeof record);

    std::vector<float> otherModel = loadedModel();
    // One changed weight is enough to give the block another hash.
    otherModel[5] += 1.0f;
    // Each header differs from the stored one in a single setting, so each message shows that this
    // very setting is compared.
    const std::pair<VolatilityHeader, const char*> others[] = {
        {makeVolatilityHeader(5, 20, 1, 3, header.modelHash), "depth 4 (wanted 5)"},
        {makeVolatilityHeader(4, 10, 1, 3, header.modelHash), "every 20 (wanted 10)"},
        {makeVolatilityHeader(4, 20, 0, 3, header.modelHash), "shard 1/3 (wanted 0/3)"},
        {makeVolatilityHeader(4, 20, 1, 3, blockHash(otherModel)), "another model block"},
    };
    for (const auto& [other, message] : others) {
        try {
            resumeVolatilityFile(path, other);
            ADD_FAILURE() << "resumed a file with other settings: " << message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // The refused attempts must have left the file as it was.
    EXPECT_EQ(readVolatilityFile(path).records.size(), 2u);
    // These 30 bytes are fewer than the 32 of a header, so the read itself comes up short and the
    // magic is not even compared.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a label file, not at all..";
    EXPECT_THROW(readVolatilityFile(path), std::runtime_error);
    std::filesystem::remove(path);
}

TEST(VolatilityLabel, TargetIsTheLogMeanMoveFromDepthFour) {
    VolatilityRecord r{};
    const std::int16_t scores[] = {10, 50, -20, 30, 62, 30, 30, 30, 30};
    std::copy(std::begin(scores), std::end(scores), r.scores);
    // Depths 4..9 move by |30 - -20|, |62 - 30|, |30 - 62|, 0, 0, 0: 114 / 6 cp.
    EXPECT_NEAR(volatilityTarget(r, 9), std::log1p(19.0 / 16), 1e-6);
    // A mate counts as 1000: (50 + |1000 - 30|) / 2 to depth 5.
    r.scores[4] = 29995;
    EXPECT_NEAR(volatilityTarget(r, 5), std::log1p(510.0 / 16), 1e-5);
    // A record missing a score up to the depth asked for is left out.
    std::fill(r.scores + 9, r.scores + MaxLabelDepth, UnfinishedScore);
    // Only index 9, depth 10, and those after it are unfinished: the call with depth 9 adds the
    // record, the call with depth 10 skips it. The sizes of both parts are added up so that the
    // test does not depend on which part game 0 falls into.
    VolatilitySplit split;
    addVolatilitySamples({r}, 9, split);
    addVolatilitySamples({r}, 10, split);
    EXPECT_EQ(split.train.size() + split.validation.size(), 1u);
}

// Labels of the window's own outcome: the target must come from the node
// counts of the right windows, and the positions of held-out games must never
// reach the head's training set.
TEST(WindowLabels, TargetReadsTheNamedWindowsAndHeldOutGamesOnlyValidate) {
    const auto dir = tempPath("window-labels");
    std::filesystem::create_directories(dir);
    const std::array<std::string, 3> fens = {
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
        "8/3k1p2/3PpBp1/4P3/3K4/8/3b4/8 b - - 0 1",
        "r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/R3K2R w KQkq - 0 1"};
    // Searches for one id on each side of the rule instead of fixing numbers, so the test holds
    // even if the rule comes to pick other games.
    std::uint32_t heldOut = 0;
    while (!isHeldOutGame(heldOut)) ++heldOut;
    std::uint32_t kept = heldOut + 1;
    while (isHeldOutGame(kept)) ++kept;
    // The held-out game sits in the middle, so a split that merely cut off the first or last
    // position would show.
    const std::array<std::uint32_t, 3> games = {kept, heldOut, kept};
    // nodes[window][position]: every count different, so a swapped column shows.
    const std::array<std::array<double, 3>, 3> nodes = {
        {{1000, 5000, 9000}, {2000, 3000, 7000}, {4000, 6000, 8000}}};
    {
        std::ofstream fen(dir / "s.fen");
        std::ofstream ids(dir / "s.games");
        for (int i = 0; i < 3; ++i) {
            fen << fens[i] << "\n";
            ids << games[i] << "\n";
        }
        // Writes n-20.csv, n-40.csv and n-60.csv, one row per position with the position's index
        // first and the node count last.
        for (int w = 0; w < 3; ++w) {
            std::ofstream csv(dir / ("n-" + std::to_string(20 * (w + 1)) + ".csv"));
            for (int i = 0; i < 3; ++i) {
                csv << i << ',' << 20 * (w + 1) << ",8,1," << nodes[w][i] << "\n";
            }
        }
    }
    const std::string fenPath = (dir / "s.fen").string();
    const std::string prefix = (dir / "n").string();

    struct TargetCase {
        const char* text;
        int numerator, denominator;  // window indices
    };
    for (const TargetCase& c :
         {TargetCase{"20/60", 0, 2}, TargetCase{"40/60", 1, 2}, TargetCase{"20/40", 0, 1}}) {
        VolatilitySplit split;
        addWindowLabelSamples(fenPath, prefix, parseWindowLabelTarget(c.text), split);
        ASSERT_EQ(split.train.size(), 2u) << c.text;
        ASSERT_EQ(split.validation.size(), 1u) << c.text;
        // Puts the split samples back into the order of the file: positions 0 and 2 went to
        // training, position 1 to validation.
        const std::array<const VolatilitySample*, 3> byPosition = {
            &split.train[0], &split.validation[0], &split.train[1]};
        for (int i = 0; i < 3; ++i) {
            // For 20/60, position 0 gives log(1000 / 4000), about -1.386, and position 1 gives
            // log(5000 / 6000), about -0.182. Swapping the two windows would flip the sign.
            EXPECT_FLOAT_EQ(byPosition[i]->target,
                            std::log(nodes[c.numerator][i] / nodes[c.denominator][i]))
                << c.text << " position " << i;
            EXPECT_EQ(byPosition[i]->position.game, games[i]);
            chess::Board board;
            ASSERT_TRUE(chess::setFen(board, fens[i]));
            // Ties the target to the right position: a sample with the node counts of another row
            // would fail here or on the game id. The second FEN has Black to move, so both sides
            // are covered.
            EXPECT_EQ(byPosition[i]->position.occupancy, board.occupied()) << i;
            EXPECT_EQ(selfplay::sideToMoveOf(byPosition[i]->position),
                      board.sideToMove == chess::White ? 0 : 1);
        }
    }

    // Without game ids nothing is known to be held out: every position trains.
    std::filesystem::remove(dir / "s.games");
    VolatilitySplit untagged;
    addWindowLabelSamples(fenPath, prefix, WindowLabelTarget{}, untagged);
    EXPECT_EQ(untagged.train.size(), 3u);
    EXPECT_TRUE(untagged.validation.empty());

    // A games file that does not match the positions is refused, not misaligned.
    std::ofstream(dir / "s.games") << kept << "\n";
    VolatilitySplit mismatched;
    EXPECT_THROW(addWindowLabelSamples(fenPath, prefix, WindowLabelTarget{}, mismatched),
                 std::runtime_error);
    // In turn: a window against itself, a window that does not exist, and text without a second
    // window.
    for (const char* bad : {"20/20", "30/60", "60"}) {
        EXPECT_THROW(parseWindowLabelTarget(bad), std::invalid_argument) << bad;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
