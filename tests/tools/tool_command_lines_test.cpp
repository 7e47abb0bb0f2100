// Every tool explains itself on --help, refuses a command line it cannot run
// with, and finds an unusable output path before it starts any work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/tool_run.h"

namespace {

using quillorn::testing::runTool;
using quillorn::testing::ToolRun;

// Runs the project's programs and scripts through runTool and compares each exit status and a
// piece of the output with what is expected. Two tables of Case rows drive the first two tests;
// the later tests also look at what a run leaves on disk, such as an absent folder, an unchanged
// file size or files of an exact size. Scratch paths carry the process id, so that test processes
// running side by side do not meet. Blocker exists as a file only during the unwritable-output
// test, and the self-play tests use sibling paths made by adding a suffix to its name.
struct Case {
    const char* path;
    // The whole argument list as one string. In the unwritable-output test it stops at the output
    // option, and the path is appended at run time.
    const char* arguments;
    // Compared exactly. In the large table 0 goes with --help, 2 with a command line that is
    // refused, and 1 with a run that fails on a file it was given.
    int status;
    // Matched with find, so case and punctuation count. An empty string would match any output and
    // check nothing.
    const char* output;  // a piece of the output
};

// A plain file standing where a tool's output folder would have to go.
const std::string Blocker =
    (std::filesystem::temp_directory_path() / ("quillorn-blocker-" + std::to_string(::getpid())))
        .string();

// Rows expecting 2 often name files such as a.bin that no test creates, so the option error has to
// be reported before a missing file is. A row checks a single piece of output, which is why one
// --help command can appear twice. The macro of search_bench also guards the rows of the perft,
// stop latency and time-to-depth benches, so a build that defines it must define theirs too.
const Case Cases[] = {
    {QUILLORN_ENGINE_PATH, "--help", 0, "usage: quillorn [bench]"},
    {QUILLORN_TOOL_quillorn_selfplay, "--help", 0, "--out FILE"},
    {QUILLORN_TOOL_quillorn_selfplay, "", 2, "--out is required"},
    {QUILLORN_TOOL_quillorn_selfplay, "--out x.bin --games 1 --thread 1", 2, "unknown option"},
    {QUILLORN_TOOL_quillorn_selfplay, "--out x.bin --games 0", 2, "--games must be between 1"},
    {QUILLORN_TOOL_quillorn_selfplay, "--out x.bin --games 1 --search fast", 2,
     "--search must be reference or selective, not 'fast'"},
    {QUILLORN_TOOL_quillorn_merge, "--help", 0, "--data FILE|FOLDER"},
    {QUILLORN_TOOL_quillorn_merge, "--out m.bin", 2, "--data is required"},
    {QUILLORN_TOOL_quillorn_merge, "--data /nonexistent/a.bin", 1,
     "/nonexistent/a.bin: no such file"},
    {QUILLORN_TOOL_quillorn_train, "--help", 0, "eval|predictor|selective"},
    {QUILLORN_TOOL_quillorn_train, "", 2, "missing command"},
    {QUILLORN_TOOL_quillorn_train, "eval --help", 0, "--init FILE|random"},
    {QUILLORN_TOOL_quillorn_train, "predictor --help", 0, "--residual-scale X"},
    {QUILLORN_TOOL_quillorn_train, "eval --data a.bin --out m.bin", 2, "--init is required"},
    {QUILLORN_TOOL_quillorn_train, "selective --help", 0, "--init random|FILE"},
    {QUILLORN_TOOL_quillorn_train, "selective --data a.bin", 2, "--out is required"},
    {QUILLORN_TOOL_quillorn_train, "selective --data a.bin --out m.bin --scale 0", 2,
     "--scale must be above 0"},
    {QUILLORN_TOOL_quillorn_train, "selective --data a.bin --out m.bin --teacher-weight 0.5", 2,
     "--teacher-weight needs --teacher"},
    // A weight of 0 asks for no teacher, so the run goes on to its data.
    {QUILLORN_TOOL_quillorn_train,
     "selective --data /nonexistent/a.bin --out m.bin --teacher-weight 0", 1,
     "/nonexistent/a.bin: no such file"},
    {QUILLORN_TOOL_quillorn_train,
     "selective --data a.bin --out m.bin --teacher t.bin --teacher-weight 1.5", 2,
     "--teacher-weight must be between 0 and 1"},
    {QUILLORN_TOOL_quillorn_train, "swing --data a.bin --model m.bin --out s.bin --lambda 0", 2,
     "--lambda must be above 0"},
    {QUILLORN_TOOL_quillorn_window_check, "--help", 0, "--fixed-window 20|40|60"},
    {QUILLORN_TOOL_quillorn_swing_check, "--help", 0, "--swing-head FILE[,...]"},
    {QUILLORN_TOOL_quillorn_swing_check, "--pgn a.pgn --depth 5 --search fast", 2,
     "--search must be selective or reference, not fast"},
    {QUILLORN_TOOL_quillorn_window_check, "--depth ten", 2, "bad number for --depth: 'ten'"},
    {QUILLORN_TOOL_quillorn_window_check, "--fixed-window 30", 2, "must be 20, 40 or 60"},
    {QUILLORN_TOOL_quillorn_bootstrap, "--help", 0, "<folder>"},
    {QUILLORN_TOOL_quillorn_bootstrap, "", 2, "missing <folder>"},
    {QUILLORN_TOOL_quillorn_match, "--help", 0, "--engine1 CMD"},
    {QUILLORN_TOOL_quillorn_tune, "--help", 0, "--params FILE"},
    {QUILLORN_TOOL_quillorn_tune, "--engine e --params /nonexistent/p.txt --state s", 1,
     "cannot read /nonexistent/p.txt"},
    {QUILLORN_TOOL_quillorn_tune,
     "--engine e --params " QUILLORN_TEST_DATA
     "/../../docs/results/archives/tune-runs/run4/params.txt --state "
     "/nonexistent/s --openings b.fen --plies 4",
     2, "--plies makes random openings; --openings reads them"},
    {QUILLORN_TOOL_quillorn_match, "", 2, "both --engine1 and --engine2 are required"},
    {QUILLORN_TOOL_quillorn_match, "--engine1 a --engine2 b --opening-start 3", 2,
     "--opening-start needs --openings"},
    {QUILLORN_TOOL_quillorn_openings, "--help", 0, "--max-score CP"},
    {QUILLORN_TOOL_quillorn_openings, "--engine e --out o.fen", 2, "--count is required"},
    {QUILLORN_TOOL_quillorn_openings, "--engine e --count 5 --candidates 4 --out o.fen", 2,
     "--candidates must be between 5"},
    {QUILLORN_TOOL_quillorn_analyse, "--help", 0, "--movetime MS"},
    {QUILLORN_TOOL_quillorn_analyse, "--out r.html", 2, "--pgn is required"},
    {QUILLORN_TOOL_quillorn_analyse, "--pgn g.pgn --out r.html --depth 3 --movetime 10", 2,
     "--depth and --movetime exclude each other"},
    {QUILLORN_TOOL_quillorn_analyse, "--pgn g.pgn --out r.html --search fast", 2,
     "--search must be selective or reference, not fast"},
    {QUILLORN_TOOL_quillorn_analyse, "--pgn /nonexistent/g.pgn --out r.html", 1,
     "cannot read /nonexistent/g.pgn"},
    {QUILLORN_TOOL_quillorn_analyse, "--pgn /dev/null --out /dev/null", 1, "no games in /dev/null"},
    {QUILLORN_TOOL_quillorn_analyse, "--pgn " QUILLORN_TEST_DATA "/pgn --out r.html", 1,
     "/pgn is a folder; give a PGN file"},
    {QUILLORN_TOOL_quillorn_sample_positions, "--pgn g.pgn", 2, "--out is required"},
    {QUILLORN_TOOL_quillorn_window_check, "--positions /nonexistent/p.fen", 1,
     "cannot read /nonexistent/p.fen"},
    {QUILLORN_TOOL_quillorn_train, "eval --help", 0, "--volatility-weight X"},
    {QUILLORN_TOOL_quillorn_sample_positions, "--pgn g.pgn --data d --out o.fen", 2,
     "give --pgn or --data"},
    {QUILLORN_TOOL_quillorn_train,
     "eval --data a.bin --init random --out m.bin --game-volatility 4 --game-volatility-plies odd",
     2, "--game-volatility-plies must be even or all"},
#ifdef QUILLORN_TOOL_search_bench
    {QUILLORN_TOOL_search_bench, "--help", 0, "usage: search_bench [depth]"},
    {QUILLORN_TOOL_search_bench, "0", 2, "depth must be between 1 and 64"},
    {QUILLORN_TOOL_perft_bench, "--help", 0, "usage: perft_bench [runs]"},
    {QUILLORN_TOOL_stop_latency_bench, "--help", 0, "usage: stop_latency_bench"},
    {QUILLORN_TOOL_stop_latency_bench, "5", 2, "unexpected argument '5'"},
    {QUILLORN_TOOL_stop_latency_bench, "--threads 0", 2, "--threads must be between 1 and 256"},
    {QUILLORN_TOOL_time_to_depth_bench, "--help", 0, "usage: time_to_depth_bench"},
    {QUILLORN_TOOL_time_to_depth_bench, "--depth 0", 2, "--depth must be between 1 and 64, not 0"},
    {QUILLORN_TOOL_time_to_depth_bench, "--positions 43", 2,
     "--positions must be between 1 and 42"},
#endif
#ifdef QUILLORN_TOOL_eval_gbench
    {QUILLORN_TOOL_eval_gbench, "--help", 0, "incremental accumulator updates"},
    {QUILLORN_TOOL_eval_gbench, "--help", 0, "--benchmark_filter"},
#endif
    // The scripts explain themselves rather than start their work.
    {QUILLORN_TEST_DATA "/../../tools/test.sh", "--help", 0, "usage: tools/test.sh"},
    {QUILLORN_TEST_DATA "/../../tools/test.sh", "--quick", 2, "unknown argument --quick"},
    {QUILLORN_TEST_DATA "/../../tools/run.sh", "--help", 0, "usage: tools/run.sh"},
    {QUILLORN_TEST_DATA "/../../tools/run.sh", "bench", 2, "unknown argument bench"},
};

TEST(ToolCommandLines, HelpUsageErrorsAndRequiredArguments) {
    for (const Case& c : Cases) {
        const ToolRun run = runTool(c.path, c.arguments);
        // The rows have no names, so the message prints the path and arguments to show which one
        // failed. EXPECT rather than ASSERT lets the remaining rows run.
        EXPECT_EQ(run.status, c.status) << c.path << " " << c.arguments << "\n" << run.output;
        // The status alone cannot tell refusals apart: for self-play both "--games 0" and the
        // misspelt "--thread 1" exit with 2, and only the text shows that the intended check
        // fired.
        EXPECT_NE(run.output.find(c.output), std::string::npos)
            << c.path << " " << c.arguments << "\n"
            << run.output;
    }
}

TEST(ToolCommandLines, UnwritableOutputsFailBeforeAnyWork) {
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the first tool starts.
    std::ofstream(Blocker) << "in the way";
    // No folder can be created below a plain file, whoever runs the test, whereas a folder without
    // write permission would not stop root.
    const std::string out = Blocker + "/sub/out.bin";
    // Each row ends where its output path belongs. A million games would keep self-play busy for
    // long if the path were checked late, and "true" exits at once without being a chess engine,
    // so the folder error has to come before an engine is needed. The match tool reports this
    // error with 2, the others with 1.
    const Case cases[] = {
        {QUILLORN_TOOL_quillorn_selfplay, "--games 1000000 --threads 1 --out", 1,
         "cannot create the folder"},
        // The data file does not exist either: the output is checked first.
        {QUILLORN_TOOL_quillorn_train, "eval --data missing.bin --init random --out", 1,
         "cannot create the folder"},
        {QUILLORN_TOOL_quillorn_train, "predictor --data missing.bin --model m.bin --out", 1,
         "cannot create the folder"},
        {QUILLORN_TOOL_quillorn_train, "selective --data missing.bin --out", 1,
         "cannot create the folder"},
        {QUILLORN_TOOL_quillorn_bootstrap, "", 1, "cannot create the folder"},
        {QUILLORN_TOOL_quillorn_match, "--engine1 true --engine2 true --pgn", 2,
         "cannot create the folder"},
        {QUILLORN_TOOL_quillorn_openings, "--engine true --count 1 --out", 1,
         "cannot create the folder"},
        {QUILLORN_TOOL_quillorn_analyse,
         "--pgn " QUILLORN_TEST_DATA "/pgn/analyse_fixture.pgn --out", 1,
         "cannot create the folder"},
    };
    for (const Case& c : cases) {
        // Bootstrap has no option before its path: its empty arguments leave only a space and the
        // path, which becomes its positional folder.
        const ToolRun run = runTool(c.path, std::string(c.arguments) + " " + out);
        EXPECT_EQ(run.status, c.status) << c.path << " " << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos)
            << c.path << " " << c.arguments << "\n"
            << run.output;
    }
    // Reached even when rows fail, because the EXPECT checks above do not leave the test.
    std::filesystem::remove(Blocker);
}

// A bad value is refused before the generation's folder and config exist,
// so that the folder stays free for a corrected command.
TEST(ToolCommandLines, SelfPlayGenerationChecksEveryValueFirst) {
    // Nothing here creates this folder, so its existence after a run means that the script got
    // past its checks.
    const std::string dir = Blocker + "-generation";
    // Both network options need a file that exists, and mate_suite.txt serves for that. Every
    // option given here is then acceptable, and only the appended one is at fault.
    const std::string good = " --seed 1 --nodes 100 --shard-games 5 --shards 2 --model " +
                             std::string(QUILLORN_TEST_DATA) + "/mate_suite.txt --predictor " +
                             std::string(QUILLORN_TEST_DATA) + "/mate_suite.txt";
    // The lower bound differs by option: 1 for nodes, shards and workers, 0 for seed and random
    // plies. "1e3" is refused because only plain whole numbers count. "--threads" tests a missing
    // value and works only as the last word of the command, with nothing after it to be taken as
    // the value.
    const std::pair<std::string, std::string> cases[] = {
        {" --nodes abc", "--nodes needs a whole number of at least 1, not 'abc'"},
        {" --nodes 0", "--nodes needs a whole number of at least 1, not '0'"},
        {" --shards -3", "--shards needs a whole number of at least 1, not '-3'"},
        {" --seed 1e3", "--seed needs a whole number of at least 0, not '1e3'"},
        {" --random-plies x", "--random-plies needs a whole number of at least 0, not 'x'"},
        {" --search fast", "--search must be reference or selective, not 'fast'"},
        {" --workers 0", "--workers needs a whole number of at least 1, not '0'"},
        {" --model /nonexistent/m.bin", "no file /nonexistent/m.bin"},
        {" --threads", "--threads needs a value"},
    };
    for (const auto& [bad, message] : cases) {
        // The bad value comes last, so that it overrides the good one.
        const ToolRun run = runTool(QUILLORN_TEST_DATA "/../../tools/selfplay/generate.sh",
                                    "--dir " + dir + good + bad);
        // The script exits with 2 for every case, even the missing model file, where the tools in
        // the large table give 1 for a missing input.
        EXPECT_EQ(run.status, 2) << bad << "\n" << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << bad << "\n" << run.output;
        // Checked after each run, so the first case reported is the one that created the folder.
        EXPECT_FALSE(std::filesystem::exists(dir)) << bad;
    }
}

// A data file is appended to only by a run with the settings that made it.
TEST(ToolCommandLines, SelfPlayRefusesAFileMadeWithOtherSettings) {
    const std::string out = Blocker + "-selfplay.bin";
    // Shared by every run below, so two runs can differ only in the settings put in front of it.
    const std::string common = " --games 2 --threads 1 --out " + out;
    // An ASSERT, because the rest needs this file: file_size throws when it is missing.
    ASSERT_EQ(runTool(QUILLORN_TOOL_quillorn_selfplay, "--seed 3 --nodes 300" + common).status, 0);
    const auto size = std::filesystem::file_size(out);
    // Each variant departs from the first run in one setting. The first run leaves random plies
    // and search at their defaults, so the last two variants also rely on those defaults not being
    // 2 and selective.
    for (const std::string other :
         {"--seed 4 --nodes 300", "--seed 3 --nodes 2000", "--seed 3 --nodes 300 --random-plies 2",
          "--seed 3 --nodes 300 --search selective"}) {
        const ToolRun run = runTool(QUILLORN_TOOL_quillorn_selfplay, other + common);
        // Status 1, not 2: the command line itself is valid, and the conflict is with the file
        // already there.
        EXPECT_EQ(run.status, 1) << other << "\n" << run.output;
        EXPECT_NE(run.output.find("was written with other settings"), std::string::npos)
            << other << "\n"
            << run.output;
    }
    // The same settings resume it (playing its last game again).
    EXPECT_EQ(runTool(QUILLORN_TOOL_quillorn_selfplay, "--seed 3 --nodes 300" + common).status, 0);
    // The refused runs must have added nothing, and the resumed run must write back as many bytes
    // as it dropped, since the same seed and settings replay the same last game. Only the size is
    // compared, not the contents.
    EXPECT_EQ(std::filesystem::file_size(out), size);
    std::filesystem::remove(out);
}

TEST(ToolCommandLines, BootstrapCreatesItsOutputFolder) {
    // Two levels are missing, the one with the process id and "nested", so the tool has to create
    // parent folders as well.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quillorn-bootstrap-" + std::to_string(::getpid())) / "nested";
    const ToolRun run = runTool(QUILLORN_TOOL_quillorn_bootstrap, folder.string());
    EXPECT_EQ(run.status, 0) << run.output;
    // Exact sizes in bytes: at four bytes a float, 604452 is 151113 floats, and the predictor's
    // 198400 is 49600. A change to either network's layout has to change these numbers too.
    EXPECT_EQ(std::filesystem::file_size(folder / "model.bin"), 604452u);
    EXPECT_EQ(std::filesystem::file_size(folder / "predictor.bin"), 198400u);
    // Removes the parent, because removing only "nested" would leave the folder with the process
    // id behind.
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace

namespace {

TEST(MatchProgram, TwoBuildsOfOneEngineAreToldApartAndAFewGamesGetFiniteBounds) {
    const std::string engine = QUILLORN_ENGINE_PATH;
    // "env" followed by the path starts the same binary through a different command string, which
    // gives two engines from one build. The single quotes keep that command, with its space, as
    // one option value. Few nodes and a cap of 16 plies keep the games short.
    const ToolRun run = runTool(QUILLORN_TOOL_quillorn_match,
                                "--engine1 '" + engine + "' --engine2 'env " + engine +
                                    "' --games 2 --nodes 200 --max-plies 16");
    ASSERT_EQ(run.status, 0) << run.output;
    // Both sides carry the same name and version, so only the command in brackets separates them.
    // A new engine name or version has to be entered here as well.
    const std::string names =
        "Match Quillorn 1.0 (" + engine + ") vs Quillorn 1.0 (env " + engine + ")";
    EXPECT_NE(run.output.find(names), std::string::npos) << run.output;
    // Two games: the interval is wide, but neither open nor empty.
    EXPECT_EQ(run.output.find("inf"), std::string::npos) << run.output;
    // Two equal results have no spread, from which a plain variance estimate would give a width of
    // zero, and two wins out of two correspond to an infinite Elo difference. The trailing space
    // ends the number, so that a width such as 0.04 is not mistaken for 0.0.
    EXPECT_EQ(run.output.find("+/- 0.0 "), std::string::npos) << run.output;
}

}  // namespace
