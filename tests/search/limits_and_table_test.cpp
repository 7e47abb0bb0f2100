// Go-line parsing into search limits, the search clock, Hash and Threads
// sizes, and the transposition table's slots and score adjustment.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>

#include "chess/chess.h"
#include "engine/engine.h"
#include "search/tt.h"
#include "search/tt_bucket.h"
#include "uci/commands.h"

namespace quillorn {
namespace {

// The value expected when a go line sets no node limit. An oversized nodes number saturates at the
// signed 64-bit maximum instead, so the two stay distinguishable.
constexpr std::uint64_t NoNodeLimit = std::numeric_limits<std::uint64_t>::max();
const std::string WhiteToMove(chess::StartFen);
const std::string BlackToMove = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";

// Side 0 is White and 1 is Black. A depth of 64 is both the default and the cap, and a budget of 0
// means that no time limit applies.
struct GoCase {
    std::string words;
    int side;
    std::uint64_t nodes;
    int depth;
    int budget;
};

TEST(GoLimits, ParsesEveryFormIntoOneBudget) {
    // movetime gives up 2 ms but keeps at least 1, and beats the clocks. Otherwise the budget is a
    // thirtieth of the clock plus half the increment: 60000 / 30 + 1000 / 2 = 2500. Without
    // movestogo a third of the clock is the cap, so 9000 with 12000 gives 3000, not 6300. With
    // movestogo n the divisor is n + 1, at most 30, and the cap is half the clock: 6000 / 6 + 3000
    // = 4000 becomes 3000. Zero or negative movestogo counts as absent.
    const std::vector<GoCase> cases = {
        {"", 0, NoNodeLimit, 64, 0},
        {"infinite", 0, NoNodeLimit, 64, 0},
        {"infinite depth 3", 0, NoNodeLimit, 64, 0},
        {"depth 0", 0, NoNodeLimit, 1, 0},
        {"depth 500", 0, NoNodeLimit, 64, 0},
        {"depth -7", 0, NoNodeLimit, 1, 0},
        {"nodes 0", 0, 1, 64, 0},
        {"nodes 123456789012", 0, 123456789012ull, 64, 0},
        {"movetime 0", 0, NoNodeLimit, 64, 1},
        {"movetime 1", 0, NoNodeLimit, 64, 1},
        {"movetime 3", 0, NoNodeLimit, 64, 1},
        {"movetime 4", 0, NoNodeLimit, 64, 2},
        {"movetime 1000", 0, NoNodeLimit, 64, 998},
        {"wtime 60000 btime 60000 movetime 500", 0, NoNodeLimit, 64, 498},
        {"wtime 60000 winc 1000", 0, NoNodeLimit, 64, 2500},
        {"btime 60000 binc 1000", 1, NoNodeLimit, 64, 2500},
        {"wtime 300", 0, NoNodeLimit, 64, 10},
        {"wtime 9000 winc 12000", 0, NoNodeLimit, 64, 3000},
        {"wtime 0", 0, NoNodeLimit, 64, 1},
        {"wtime 60000 winc -5000", 0, NoNodeLimit, 64, 1},
        {"ponder wtime 60000 btime 60000", 0, NoNodeLimit, 64, 2000},
        {"movestogo 20 wtime 60000", 0, NoNodeLimit, 64, 2857},   // shared among 21
        {"movestogo 100 wtime 60000", 0, NoNodeLimit, 64, 2000},  // never among more than 30
        {"movestogo 1 wtime 1000", 0, NoNodeLimit, 64, 500},      // at most half the time left
        {"movestogo 5 wtime 6000 winc 6000", 0, NoNodeLimit, 64, 3000},
        {"movestogo 0 wtime 60000", 0, NoNodeLimit, 64, 2000},
        {"movestogo -1 wtime 60000", 0, NoNodeLimit, 64, 2000},
        {"depth 5 searchmoves e2e4 nodes 10", 0, 10, 5, 0},
        {"searchmoves junk e2e4 zz depth 3", 0, NoNodeLimit, 3, 0},  // junk loses no limit
        // Clocks beyond 32 bits saturate instead of wrapping.
        {"wtime 3000000000", 0, NoNodeLimit, 64, 71582788},
        {"wtime 99999999999999999999", 0, NoNodeLimit, 64, 71582788},
        {"btime 3000000000 binc 3000000000", 1, NoNodeLimit, 64, 715827882},
        {"movetime 4294967297", 0, NoNodeLimit, 64, 2147483645},
        {"depth 4294967297", 0, NoNodeLimit, 64, 0},
        {"nodes 99999999999999999999", 0, 9223372036854775807ull, 64, 0},
        {"wtime 2147483647 winc 2147483647", 0, NoNodeLimit, 64, 715827882},
        {"movetime -2147483648", 0, NoNodeLimit, 64, 1},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.words);
        // The side to move decides which clock and increment are read, so the btime cases need the
        // board with Black to move.
        const chess::Board board(c.side == 0 ? WhiteToMove : BlackToMove);
        const SearchLimits limits = parseGoLimits(in, board, 0);
        EXPECT_EQ(limits.nodeLimit, c.nodes) << c.words;
        EXPECT_EQ(limits.depthLimit, c.depth) << c.words;
        EXPECT_EQ(limits.timeBudgetMs, c.budget) << c.words;
    }
}

// A malformed go line is refused as a whole, with a message naming the word.
TEST(GoLimits, RefusesMalformedNumbersAndWordsAndClocksOfTheWrongSide) {
    // A limit takes the next word as its value even if that is a go word, so "depth movetime 100"
    // blames depth. Numbers must be plain integers; exponents and fractions are refused rather
    // than read up to the first odd character.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"depth abc", "go: depth needs a number"},
        {"depth", "go: depth needs a number"},
        {"depth 5 nodes", "go: nodes needs a number"},
        {"depth movetime 100", "go: depth needs a number"},
        {"nodes 1e6", "go: nodes needs a number"},
        {"movetime 1e3", "go: movetime needs a number"},
        {"movetime 12.5", "go: movetime needs a number"},
        {"wtime abc btime 100", "go: wtime needs a number"},
        {"mate 3x", "go: mate needs a number"},
        {"depth10", "go: depth10 is not a go word"},
        {"depth 5 fast", "go: fast is not a go word"},
        {"btime 10000", "go: no wtime for the side to move"},
        {"winc 1000", "go: no wtime for the side to move"},
        {"movestogo 5 binc 100", "go: no wtime for the side to move"},
    };
    // White is to move, so btime, winc or binc without wtime leaves no clock to budget from.
    const chess::Board board(WhiteToMove);
    for (const auto& [words, message] : cases) {
        std::istringstream in(words);
        try {
            parseGoLimits(in, board, 0);
            // Reached when nothing was thrown; without this line an accepted bad line would pass
            // unnoticed.
            ADD_FAILURE() << words << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), message) << words;
        }
    }
    // The other side's clock beside a limit of its own is no error; nor is
    // junk after infinite, which reads only searchmoves.
    for (const std::string words : {"btime 10000 depth 3", "winc 100 movetime 50",
                                    "infinite depth abc", "ponder btime 1 infinite"}) {
        // Parsing consumes the stream, so each line gets a new one.
        std::istringstream in(words);
        EXPECT_NO_THROW(parseGoLimits(in, board, 0)) << words;
    }
}

// Here a budget of 0 again means no time limit, and mateMoves of 0 means that no mate was asked
// for.
struct GoWordsCase {
    std::string words;
    int overheadMs;
    int budget;
    bool infinite;
    bool ponder;
    int mateMoves;
    std::vector<std::string> searchMoves;
};

TEST(GoLimits, ReadsTheWordsThatShapeTheSearch) {
    // Word order matters around infinite: a ponder before it is kept, one after it is not read.
    // Several searchmoves lists join into one. Overhead is subtracted first: (60000 - 500) / 30 =
    // 1983 and 1000 - 100 - 2 = 898. An overhead larger than the time leaves 1 ms, not 0, because
    // 0 would lift the limit.
    const std::vector<GoWordsCase> cases = {
        {"wtime 60000 ponder btime 1", 0, 2000, false, true, 0, {}},
        {"ponder infinite wtime 60000", 0, 0, true, true, 0, {}},
        {"infinite ponder", 0, 0, true, false, 0, {}},
        {"infinite movetime 50 searchmoves e2e4 x d2d4 searchmoves d2d4 mate 2",
         0,
         0,
         true,
         false,
         0,
         {"e2e4", "d2d4"}},
        {"mate 3 movetime 100", 0, 98, false, false, 3, {}},
        {"mate 0", 0, 0, false, false, 0, {}},
        {"mate -2", 0, 0, false, false, 0, {}},
        // Duplicates and illegal moves are dropped; the words after the list are read.
        {"searchmoves e2e4 a2a3 e2e4 e7e5 e1e2 movetime 10",
         0,
         8,
         false,
         false,
         0,
         {"e2e4", "a2a3"}},
        {"searchmoves", 0, 0, false, false, 0, {}},
        // Words that are not moves are ignored up to the next go word.
        {"searchmoves zz movetime 10", 0, 8, false, false, 0, {}},
        {"searchmoves junk e2e4 zz depth 3", 0, 0, false, false, 0, {"e2e4"}},
        {"searchmoves e2e4 7 e2 h2h4 ponder wtime 60000",
         0,
         2000,
         false,
         true,
         0,
         {"e2e4", "h2h4"}},
        // The overhead comes off the clock and the move time before the budget rule.
        {"wtime 60000", 500, 1983, false, false, 0, {}},
        {"wtime 300", 1000, 1, false, false, 0, {}},
        {"movetime 1000", 100, 898, false, false, 0, {}},
        {"movetime 50", 100, 1, false, false, 0, {}},
    };
    const chess::Board board(WhiteToMove);
    for (const auto& c : cases) {
        std::istringstream in(c.words);
        const SearchLimits limits = parseGoLimits(in, board, c.overheadMs);
        EXPECT_EQ(limits.timeBudgetMs, c.budget) << c.words;
        EXPECT_EQ(limits.infinite, c.infinite) << c.words;
        EXPECT_EQ(limits.ponder, c.ponder) << c.words;
        EXPECT_EQ(limits.mateMoves, c.mateMoves) << c.words;
        // The moves go back to text so that both content and order are compared; they must keep
        // the order in which they were first named.
        std::vector<std::string> moves;
        for (std::uint32_t i = 0; i < limits.searchMoves.count; ++i) {
            moves.push_back(chess::moveToUci(limits.searchMoves.move(i)));
        }
        EXPECT_EQ(moves, c.searchMoves) << c.words;
    }
}

// 40 days of go infinite: past the 2^31 milliseconds (24.9 days) that a
// 32-bit count holds.
TEST(SearchClock, CountsMillisecondsBeyondThirtyTwoBits) {
    constexpr std::uint64_t Start = 5'000'000'123;
    // The ull on the first factor makes the whole product 64-bit. In 32-bit int, 3456000 *
    // 1000000000 would overflow.
    constexpr std::uint64_t FortyDaysNs = 40ull * 24 * 3600 * 1'000'000'000;
    EXPECT_EQ(wholeMsBetween(Start, Start + FortyDaysNs), 3'456'000'000);
    // A started millisecond does not count: 1999999 ns is one whole millisecond.
    EXPECT_EQ(wholeMsBetween(Start, Start + 1'999'999), 1);
    // Both times are unsigned, so a plain subtraction would wrap to a huge span here instead of
    // giving 0.
    EXPECT_EQ(wholeMsBetween(Start, Start - 1), 0);  // a clock start not yet reached
}

TEST(HashOption, ClampsToOneToFiveHundredTwelveMebibytes) {
    // One mebibyte holds 65536 entries of 16 bytes. Requests below 1 count as 1, while 600 is
    // still taken as it is.
    EXPECT_EQ(hashEntriesFor(1), 65536u);
    EXPECT_EQ(hashEntriesFor(0), 65536u);
    EXPECT_EQ(hashEntriesFor(-3), 65536u);
    EXPECT_EQ(hashEntriesFor(64), 64u * 65536u);
    EXPECT_EQ(hashEntriesFor(511), 511u * 65536u);
    EXPECT_EQ(hashEntriesFor(600), 600u * 65536u);
    // The largest size is 65536 MiB. Its entry count is 2^32, which needs the ull: a 32-bit
    // product would wrap to 0.
    EXPECT_EQ(hashEntriesFor(100000), 65536ull * 65536u);
}

TEST(Numbers, ReadWholeWordsOfDigitsAndSaturate) {
    // One leading sign and leading zeros are accepted. Too large a magnitude is still a number and
    // stops at the same distance from zero on both sides, one short of the lowest 64-bit value.
    const std::vector<std::pair<std::string, std::int64_t>> good = {
        {"0", 0},
        {"+7", 7},
        {"-12", -12},
        {"007", 7},
        {"9223372036854775807", 9223372036854775807},
        {"99999999999999999999999", 9223372036854775807},
        {"-99999999999999999999999", -9223372036854775807},
    };
    for (const auto& [text, expected] : good) {
        std::int64_t value = 0;
        EXPECT_TRUE(parseSaturatingInt(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // The whole text has to be the number: at least one digit, one sign at most, no blanks on
    // either side. "32abc" must fail rather than give 32.
    for (const std::string bad :
         {"", "-", "+", "1e6", "12.5", "32abc", "abc", "- 5", "+-3", " 4", "4 ", "0x10"}) {
        std::int64_t value = 0;
        EXPECT_FALSE(parseSaturatingInt(bad, value)) << bad;
    }
    // Option values may end in blanks; beyond 32 bits they saturate.
    EXPECT_EQ(parseOptionInt("Hash", "64 \t"), 64);
    // This is one more than a 32-bit int can hold, so it must stop at the maximum instead of
    // turning negative.
    EXPECT_EQ(parseOptionInt("Hash", "2147483648"), std::numeric_limits<int>::max());
    EXPECT_EQ(parseOptionInt("Hash", "-99999999999"), std::numeric_limits<int>::min());
    try {
        parseOptionInt("Move Overhead", "12.5");
        ADD_FAILURE() << "12.5 read as a number";
    } catch (const std::invalid_argument& e) {
        // The message carries the option's name, so the user can tell which setting was refused.
        EXPECT_STREQ(e.what(), "setoption: Move Overhead needs a number");
    }
}

TEST(TranspositionTable, MapsKeysBySlotAndAdjustsMateScores) {
    TranspositionTable table;
    resizeTable(table, hashEntriesFor(1));
    // With 65536 slots the remainder is the key's low 16 bits, here 0xcdef.
    EXPECT_EQ(table.slotOf(0x123456789abcdefull), 0x123456789abcdefull % 65536);
    EXPECT_EQ(hashfullPermille(table), 0);
    // Entries go straight into slots 0 to 999, not by key. Filling these 1000 of 65536 slots must
    // already read as completely full, so the fill figure comes from the front of the table, not
    // from a count of the whole.
    for (std::size_t i = 0; i < 1000; ++i) storeEntry(table, i, TTEntry{i, 0, 0, 1, BoundExact});
    EXPECT_EQ(hashfullPermille(table), 1000);
    // Clearing empties the slots but must keep the table's size.
    clearTable(table);
    EXPECT_EQ(hashfullPermille(table), 0);
    EXPECT_EQ(table.slots.size(), 65536u);

    // A mate score is stored as distance from the node, not from the root: storing adds the ply,
    // reading subtracts the reader's ply. So 29996 at ply 3 is kept as 29999 and read at ply 5 as
    // 29994. Negative scores move the other way.
    EXPECT_EQ(scoreToTable(29996, 3), 29999);
    EXPECT_EQ(scoreFromTable(29999, 5), 29994);
    EXPECT_EQ(scoreToTable(-29996, 4), -30000);
    EXPECT_EQ(scoreFromTable(-30000, 4), -29996);
    // Scores up to 29908 in either direction pass through unshifted, whatever the ply.
    EXPECT_EQ(scoreToTable(29908, 7), 29908);
    EXPECT_EQ(scoreToTable(-29908, 7), -29908);
    EXPECT_EQ(scoreToTable(150, 7), 150);
}

TEST(TranspositionTable, ReadsBackEveryFieldAndMissesATornSlot) {
    TranspositionTable table;
    resizeTable(table, hashEntriesFor(1));
    // Extreme values such as a negative score, move 0xFFFF, depth 255 and generation 255 would
    // show a field spilling into its neighbour or losing its sign when packed into the data word.
    const std::vector<TTEntry> cases = {
        {0x0123456789abcdefull, -30000, 0xC1FF, 64, BoundUpper},
        {0xfedcba9876543210ull, 29999, 0x0001, 1, BoundLower},
        {1, -1, 0xFFFF, 255, BoundExact, 255},
    };
    for (const TTEntry& e : cases) {
        storeEntry(table, 7, e);
        const TTEntry back = loadEntry(table, 7);
        EXPECT_EQ(back.ttKey, e.ttKey);
        EXPECT_EQ(back.ttScore, e.ttScore);
        EXPECT_EQ(back.ttMove, e.ttMove);
        EXPECT_EQ(back.ttDepth, e.ttDepth);
        EXPECT_EQ(back.ttBound, e.ttBound);
        EXPECT_EQ(back.ttGeneration, e.ttGeneration);
    }
    // Two threads storing at once may leave one store's key word beside the
    // other's data word: that slot must match neither key.
    storeEntry(table, 0, cases[0]);
    storeEntry(table, 1, cases[1]);
    // The torn slot is built by hand. It carries the first entry's check word, yet must not give
    // back that entry's key, so the key recovered on loading has to depend on both words.
    table.slots[2] = TTSlot{table.slots[0].check, table.slots[1].data};
    const TTEntry torn = loadEntry(table, 2);
    EXPECT_NE(torn.ttKey, cases[0].ttKey);
    EXPECT_NE(torn.ttKey, cases[1].ttKey);
}

// The selective search's buckets: keys 4k..4k+3 share slots 4k..4k+3.
TEST(TranspositionTable, BucketsKeepDeepAndFreshEntries) {
    TranspositionTable table;
    resizeTable(table, hashEntriesFor(1));
    const auto store = [&](std::uint64_t key, int depth, std::uint8_t bound, chess::Move move) {
        storeInBucket(table, TTEntry{key, 0, move, static_cast<std::uint8_t>(depth), bound});
    };
    // A miss comes back with an empty bound; -1 keeps it apart from any stored depth.
    const auto depthOf = [&](std::uint64_t key) {
        const TTEntry e = probeBucket(table, key);
        return e.ttBound == BoundEmpty ? -1 : e.ttDepth;
    };
    // Four positions of one bucket all stay; a fifth takes the shallowest slot.
    for (int i = 0; i < 4; ++i) store(65536 * (i + 1) + 8, 10 - i, BoundLower, 1);
    // The keys differ by multiples of 65536, so they share one bucket. It holds depths 10, 9, 8
    // and 7; the newcomer takes the place of the 7 although it is shallower itself.
    store(8, 5, BoundUpper, 2);
    EXPECT_EQ(depthOf(65536 * 4 + 8), -1);
    EXPECT_EQ(depthOf(8), 5);
    EXPECT_EQ(depthOf(65536 + 8), 10);
    // A much shallower bound of the same position leaves the deep entry.
    store(65536 + 8, 2, BoundUpper, 3);
    // The refused store must not leave its move behind either: the entry still has move 1, not 3.
    EXPECT_EQ(depthOf(65536 + 8), 10);
    EXPECT_EQ(probeBucket(table, 65536 + 8).ttMove, 1);
    // An exact score replaces it, and keeps its move when it brings none.
    store(65536 + 8, 2, BoundExact, chess::NoMove);
    EXPECT_EQ(depthOf(65536 + 8), 2);
    EXPECT_EQ(probeBucket(table, 65536 + 8).ttMove, 1);
    // Two searches later the old entries count 16 plies less: even fresh
    // shallow ones push them out, the least worth first.
    table.generation += 2;
    // The bucket holds depths 2, 9, 8 and 5. Less 16 they count -14, -7, -8 and -11, all below a
    // new depth of 1. The 2 goes first, then the 5, and the 9 outlasts both stores.
    store(65536 * 9 + 8, 1, BoundLower, 4);
    store(65536 * 10 + 8, 1, BoundLower, 4);
    EXPECT_EQ(depthOf(65536 * 9 + 8), 1);
    EXPECT_EQ(depthOf(65536 * 10 + 8), 1);
    EXPECT_EQ(depthOf(65536 * 2 + 8), 9);
    // A bucket holds its own keys only: the neighbours are untouched.
    EXPECT_EQ(loadEntry(table, 7).ttBound, BoundEmpty);
    // Slots 7 and 12 lie just outside the bucket of slots 8 to 11.
    EXPECT_EQ(loadEntry(table, 12).ttBound, BoundEmpty);
}

TEST(ThreadsOption, ClampsToOneToTwoHundredFiftySixAndKeepsTheHelpersThatStay) {
    auto engine = std::make_unique<Engine>();
    // The option counts the main thread too, so 3 means two helpers and the limit of 256 means
    // 255. The same engine runs through the list, which tests growing as well as shrinking.
    for (const auto& [value, helpers] : std::vector<std::pair<int, std::size_t>>{
             {3, 2}, {0, 0}, {-4, 0}, {256, 255}, {1000, 255}, {1, 0}}) {
        setThreadCount(*engine, value);
        EXPECT_EQ(engine->helpers.size(), helpers) << value;
    }
    setThreadCount(*engine, 3);
    // A mark in the first helper's history shows later whether its tables survived or were built
    // anew.
    engine->helpers[0]->history[0][12][28] = 77;
    const ThreadState* kept = engine->helpers[0].get();
    setThreadCount(*engine, 2);
    // Going from two helpers to one must drop the last and leave the first at its address with its
    // history intact.
    EXPECT_EQ(engine->helpers[0].get(), kept);
    EXPECT_EQ(engine->helpers[0]->history[0][12][28], 77);
}

}  // namespace
}  // namespace quillorn
