// tools/chess960_perft_check.py run on the built engine and Debian's
// stockfish, a few positions of each kind, so that the script keeps up with
// the engine's protocol.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string Stockfish = "/usr/games/stockfish";

TEST(Chess960PerftCheck, AgreesWithStockfishOnAFewPositionsOfEachKind) {
    if (!std::filesystem::exists(Stockfish)) {
        GTEST_SKIP() << Stockfish << " is missing: install the Debian package stockfish";
    }
    for (const std::string mode : {"sparse", "games"}) {
        const std::string command = std::string("python3 '") + QUILLORN_TOOLS_DIR +
                                    "/chess960_perft_check.py' --engine '" + QUILLORN_ENGINE_PATH +
                                    "' --count 12 --depth 3 --mode " + mode + " 2>&1 </dev/null";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode << ": " << output;
        EXPECT_EQ(output, "12 positions agree at depth 3\n") << mode;
    }
}

}  // namespace
