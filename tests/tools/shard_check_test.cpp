/*
 * Writes small shard files record by record and checks that the readers accept sound ones and name
 * the file and byte offset of the first fault in the others. Made-up games are joined into record
 * lists, damaged where a test needs it, written to a folder of the test's own and passed to the
 * checking, reading or merging functions, whose DataError text is compared word for word. Records
 * are 32 bytes long, so the expected offsets are record indexes times 32. A last test plays real
 * games and compares their records byte for byte.
 */
#include "tools/selfplay/shard_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "chess/chess.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "tools/selfplay/self_play_game.h"

namespace {

using namespace quillorn;
using namespace quillorn::selfplay;

// A game of `plies` records from the start position, alternating sides.
std::vector<PackedPosition> fakeGame(std::uint32_t id, int plies) {
    std::vector<PackedPosition> game;
    chess::Board board;
    // Plies start at 8, so the third record of a game has ply 10. The expected messages below
    // count from there.
    for (int ply = 8; ply < 8 + plies; ++ply) {
        // No move is ever made: only the side to move changes, following the parity of the ply so
        // that the two agree.
        board.sideToMove = static_cast<std::uint8_t>(ply % 2);
        game.push_back(packPosition(board, 10, ply, true));
        setResult(game.back(), GameResult::Draw);
        game.back().game = id;
    }
    return game;
}

class ShardFiles : public ::testing::Test {
  protected:
    // ctest runs each test in its own process, several at once: the folder is
    // named for the process and the test so that no two runs share one.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quillorn_shard_test_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Records go out as raw bytes, followed by the tail, which can leave an incomplete record at
    // the end. Writing to a name again replaces the earlier file.
    std::filesystem::path write(const std::string& name, const std::vector<PackedPosition>& records,
                                const std::string& tail = "") {
        const auto path = dir / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(records.data()),
                  static_cast<std::streamsize>(records.size() * sizeof(PackedPosition)));
        out << tail;
        return path;
    }
    // An empty string means that no DataError was thrown. An exception of another type is not
    // caught and fails the test.
    std::string errorOf(const std::vector<std::filesystem::path>& paths) {
        try {
            checkDataFiles(paths);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
};

// The games keep the order given, so a record's offset follows from the lengths of the games
// before it.
std::vector<PackedPosition> join(std::vector<std::vector<PackedPosition>> games) {
    std::vector<PackedPosition> all;
    for (const auto& g : games) all.insert(all.end(), g.begin(), g.end());
    return all;
}

TEST_F(ShardFiles, EveryKindOfDamageIsReportedWithFileAndOffset) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<PackedPosition>&);
        std::string expected;  // after "file: "
    };
    // Records 0 to 4 belong to game 1 and 5 to 9 to game 2. Byte 0xDD puts code 13 in both halves,
    // while the king case replaces only the low half of its byte. Adding 2 to the info field turns
    // ply 11 into 13, and setting both result bits gives a value that is no result. The copy of
    // record 0 lands at index 10, which is offset 320.
    const Case cases[] = {
        {"piece code", [](auto& r) { r[4].pieces[0] = 0xDD; }, "offset 128: piece code 13"},
        {"no black king", [](auto& r) { r[5].pieces[14] = (r[5].pieces[14] & 0xF0) | 10; },
         "offset 160: not one king a side"},
        {"score", [](auto& r) { r[1].score = 3001; }, "offset 32: score 3001"},
        {"result bits", [](auto& r) { r[2].info |= 3 << 12; }, "offset 64: bad info bits"},
        {"ply gap", [](auto& r) { r[3].info += 2; }, "offset 96: game 1 skips from ply 10 to 13"},
        {"result change", [](auto& r) { setResult(r[6], GameResult::WhiteWins); },
         "offset 192: game 2 changes its result"},
        {"game split", [](auto& r) { r.push_back(r[0]); },
         "offset 320: game 1 again (first at offset 0)"},
    };
    for (const Case& c : cases) {
        // Fresh records for each case, so one damage does not carry over into the next.
        auto records = join({fakeGame(1, 5), fakeGame(2, 5)});
        c.damage(records);
        const auto path = write("damaged.bin", records);
        EXPECT_EQ(errorOf({path}), path.string() + ": " + c.expected) << c.what;
    }
    // Three whole records end at byte 96, where the three extra bytes begin.
    const auto torn = write("torn.bin", fakeGame(1, 3), "abc");
    EXPECT_EQ(errorOf({torn}), torn.string() + ": offset 96: truncated record (3 bytes)");
    EXPECT_EQ(errorOf({dir / "missing.bin"}), (dir / "missing.bin").string() + ": no such file");
}

TEST_F(ShardFiles, AGameInTwoShardsIsADuplicate) {
    const auto a = write("a.bin", join({fakeGame(1, 3), fakeGame(7, 2)}));
    const auto b = write("b.bin", join({fakeGame(3, 4), fakeGame(7, 2)}));
    // Game 7 follows the four records of game 3, so it starts at 4 x 32 = 128. The later file is
    // blamed and the earlier one named.
    EXPECT_EQ(errorOf({a, b}), b.string() + ": offset 128: game 7 is also in " + a.string());
}

TEST_F(ShardFiles, GameIdsRepeatOnlyAcrossGenerationFolders) {
    std::filesystem::create_directories(dir / "iter1");
    std::filesystem::create_directories(dir / "iter2");
    const auto first = write("iter1/shard-0000.bin", join({fakeGame(0, 3), fakeGame(1, 2)}));
    const auto again = write("iter1/shard-0001.bin", fakeGame(1, 4));
    const auto next = write("iter2/shard-0000.bin", join({fakeGame(0, 4), fakeGame(1, 2)}));
    // Both folders hold games 0 and 1, which is allowed: 5 records from the first and 6 from the
    // second make 11.
    EXPECT_EQ(readCheckedRecords({first, next}).size(), 11u);
    try {
        // The repeat inside iter1 must be found even though a file from another folder lies
        // between the two, and it is blamed on the earlier iter1 file and not on iter2.
        readCheckedRecords({first, next, again});
        ADD_FAILURE() << "a game twice in one generation was read";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  again.string() + ": offset 0: game 1 is also in " + first.string());
    }
}

TEST_F(ShardFiles, AShardHoldsExactlyItsRangeOfGames) {
    const auto rangeError = [](const std::filesystem::path& path) -> std::string {
        try {
            // The shard number comes from the file name. With two games to a shard, number n
            // covers the games 2n and 2n + 1.
            checkShardRange(checkDataFile(path), 2);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    };
    // Shard 3 of two-game shards holds games 6 and 7, in any order.
    EXPECT_EQ(rangeError(write("shard-0003.bin", join({fakeGame(7, 2), fakeGame(6, 3)}))), "");
    const auto missing = write("shard-0003.bin", join({fakeGame(6, 2)}));
    EXPECT_EQ(rangeError(missing), missing.string() + ": holds 1 of 2 games; game 7 is missing");
    // Game 3 is missing here as well, but the stray game 4 is what gets reported. It begins after
    // two records, at offset 64.
    const auto stray = write("shard-0001.bin", join({fakeGame(2, 2), fakeGame(4, 2)}));
    EXPECT_EQ(rangeError(stray),
              stray.string() + ": offset 64: game 4 is outside the shard's games 2..3");
}

TEST_F(ShardFiles, MergeOrdersGamesByIdAndCountsEverything) {
    const auto a = write("a.bin", join({fakeGame(9, 3), fakeGame(2, 4)}));
    const auto b = write("b.bin", join({fakeGame(5, 2)}));
    const auto files = checkDataFiles({a, b});
    EXPECT_EQ(files[0].records, 7u);
    EXPECT_EQ(files[0].games.size(), 2u);
    const auto merged = dir / "merged.bin";
    mergeDataFiles(files, merged);
    // The merged file goes through the same check as any shard, so broken records or split games
    // would throw here.
    const auto check = checkDataFile(merged);
    ASSERT_EQ(check.games.size(), 3u);
    EXPECT_EQ(check.records, 9u);
    std::vector<std::uint32_t> ids;
    for (const auto& g : check.games) ids.push_back(g.game);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 5, 9}));
    // No temporary file may remain once the merge has finished.
    EXPECT_FALSE(std::filesystem::exists(merged.string() + ".tmp"));
}

// Shards are reproducible only if a game depends on nothing but the seed and
// its id: not on the games its engine played before, with either search
// (the selective one keeps tables of its own).
TEST(SelfPlayGame, DependsOnlyOnSeedAndId) {
    if (modelWeights() == nullptr) loadWeights();
    for (const bool selective : {false, true}) {
        GameSettings settings;
        settings.nodesPerMove = 300;
        settings.openingNodes = 100;
        settings.maxPlies = 60;
        settings.seed = 11;
        settings.selective = selective;
        auto fresh = std::make_unique<Engine>();
        auto used = std::make_unique<Engine>();
        // Both tables get the same size, since a difference in size alone could change what the
        // search finds.
        resizeTable(fresh->table, 1u << 12);
        resizeTable(used->table, 1u << 12);
        // Game 4 leaves its traces in the used engine's tables. If playGame did not clear them,
        // game 5 could differ between the two engines.
        playGame(*used, settings, 4);
        const auto a = playGame(*fresh, settings, 5);
        const auto b = playGame(*used, settings, 5);
        ASSERT_EQ(a.size(), b.size()) << selective;
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(PackedPosition)), 0)
            << selective;
        // The id must matter too, or every game would be the same. Comparing only the first record
        // is enough and avoids reading past the shorter game; the temporary vector lives until the
        // whole expression has been evaluated.
        EXPECT_NE(
            std::memcmp(a.data(), playGame(*fresh, settings, 6).data(), sizeof(PackedPosition)), 0)
            << selective;
    }
}

}  // namespace
