// The forecast tools explain themselves, refuse command lines they cannot
// run with, and resume only their own runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/tool_run.h"

namespace {

using quillorn::testing::runTool;
using quillorn::testing::ToolRun;

// One command line with the exit status it must give and a text its output must contain. Here 0
// goes with help and 2 with a command line that is refused.
struct Case {
    const char* path;
    const char* arguments;
    int status;
    const char* output;  // a piece of the output
};

const Case Cases[] = {
    {QUILLORN_TOOL_quillorn_forecast, "--help", 0, "eval|window|signal"},
    {QUILLORN_TOOL_quillorn_forecast, "window --help", 0, "--nodes PREFIX"},
    {QUILLORN_TOOL_quillorn_forecast,
     "eval --data a.bin --init random --out m.bin --volatility v.bin --game-volatility 4", 2,
     "--volatility, --game-volatility and --window-labels are sources of labels"},
    {QUILLORN_TOOL_quillorn_forecast,
     "eval --data a.bin --init random --out m.bin --window-labels a.fen,b.fen --window-nodes a", 2,
     "--window-nodes needs one prefix for each file of --window-labels"},
    {QUILLORN_TOOL_quillorn_forecast,
     "eval --data a.bin --init random --out m.bin --window-labels a.fen --window-nodes a "
     "--window-target 20/30",
     2, "--window-target must be two of the windows 20, 40, 60"},
    {QUILLORN_TOOL_quillorn_forecast,
     "eval --data a.bin --init random --out m.bin --volatility-check v.bin", 2,
     "--volatility-check scores a head"},
    {QUILLORN_TOOL_quillorn_volatility, "--help", 0, "--shard I/N"},
    {QUILLORN_TOOL_quillorn_volatility, "--out v.bin", 2, "--data is required"},
    {QUILLORN_TOOL_quillorn_volatility, "--data a.bin --out v.bin --shard 3/3", 2,
     "--shard needs 0 <= I < N, not '3/3'"},
    {QUILLORN_TOOL_quillorn_volatility, "--data a.bin --out v.bin --depth 17", 2,
     "--depth must be between 1 and 16"},
    {QUILLORN_TOOL_quillorn_forecast,
     "signal --positions p.fen --nodes p --validation-positions v.fen --validation-nodes v "
     "--model m.bin --lambda 1,-3",
     2, "--lambda takes numbers above 0, not '-3'"},
};

TEST(ForecastCommandLines, HelpAndUsageErrors) {
    for (const Case& c : Cases) {
        const ToolRun run = runTool(c.path, c.arguments);
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the
        // command line is printed to tell which row it was.
        EXPECT_EQ(run.status, c.status) << c.path << " " << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos)
            << c.path << " " << c.arguments << "\n"
            << run.output;
    }
}

// A path prefix, not a directory: the tests append their file names to it. The process id keeps
// test processes that run at the same time out of each other's files.
const std::string Scratch =
    (std::filesystem::temp_directory_path() / ("quillorn-forecast-" + std::to_string(::getpid())))
        .string();

// A label file is continued only by a run with its settings and its data;
// a larger --limit takes more of the same positions.
TEST(ForecastCommandLines, VolatilityLabelsResumeOnlyTheirOwnRun) {
    const std::string data = Scratch + "-volatility-data.bin";
    const std::string otherData = Scratch + "-volatility-other.bin";
    const std::string out = Scratch + "-volatility.bin";
    // Ends in the --out option, so the path appended to it becomes its value.
    const std::string games = " --nodes 300 --games 2 --threads 1 --out ";
    // The two data files differ only in their seed, so the refusal of otherData below rests on the
    // positions and not on the settings of the games.
    ASSERT_EQ(runTool(QUILLORN_TOOL_quillorn_selfplay, "--seed 3" + games + data).status, 0);
    ASSERT_EQ(runTool(QUILLORN_TOOL_quillorn_selfplay, "--seed 4" + games + otherData).status, 0);
    // A file left at this path would be resumed, and the first run would then not report 0 earlier
    // positions. Removing a file that does not exist is no error.
    std::filesystem::remove(out);
    // The options given later override these.
    const std::string common = "--depth 3 --every 5 --out " + out;
    const auto label = [&](const std::string& options) {
        return runTool(QUILLORN_TOOL_quillorn_volatility, common + " " + options);
    };
    ToolRun run = label("--data " + data + " --limit 4");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("labelled 4 positions (0 before this run)"), std::string::npos)
        << run.output;
    // The size after the one good run is what each refused run is measured against.
    const auto size = std::filesystem::file_size(out);
    // Each row departs from the first run in one respect: depth, shard, data or a lower limit. The
    // first run gave no shard, which the tool reports as 0/1.
    const std::pair<std::string, std::string> refused[] = {
        {"--data " + data + " --limit 4 --depth 4", "other settings: depth 3 (wanted 4)"},
        {"--data " + data + " --limit 4 --shard 1/2", "other settings: shard 0/1 (wanted 1/2)"},
        {"--data " + otherData + " --limit 4", "holds other positions (from record 0)"},
        {"--data " + data + " --limit 3", "holds more positions than --limit"},
    };
    for (const auto& [options, message] : refused) {
        run = label(options);
        // A file that does not fit the run gives status 1, apart from the 2 of a usage error.
        EXPECT_EQ(run.status, 1) << options << "\n" << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << options << "\n" << run.output;
        // A refused run must neither add to the label file nor cut it short.
        EXPECT_EQ(std::filesystem::file_size(out), size) << options;
    }
    // The limit counts all positions in the file, so 6 adds two to the four already there. It also
    // shows that the file can still be resumed after the refusals.
    run = label("--data " + data + " --limit 6");
    EXPECT_NE(run.output.find("labelled 6 positions (4 before this run)"), std::string::npos)
        << run.output;
    // Two new positions at 64 bytes each, 128 in all; whatever else the file holds is already part
    // of size.
    EXPECT_EQ(std::filesystem::file_size(out), size + 2 * 64);
    for (const auto& file : {data, otherData, out}) std::filesystem::remove(file);
}

}  // namespace
