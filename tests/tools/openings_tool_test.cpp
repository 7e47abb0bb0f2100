// quillorn_openings, run as a program with the engine as its scorer: the file
// it writes is one the match tool plays, and the workers do not change it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/match/openings.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runOpenings(const std::string& arguments) {
    const std::string command = std::string("'") + QUILLORN_TOOL_quillorn_openings +
                                "' --engine '" + QUILLORN_ENGINE_PATH + "' " + arguments +
                                " >/dev/null 2>&1 </dev/null";
    return std::system(command.c_str());
}

TEST(OpeningsTool, WritesPlayableOpeningsIndependentOfTheWorkers) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("quillorn-openings-" + std::to_string(::getpid()));
    const std::string one = (dir / "one.fen").string();
    const std::string two = (dir / "two.fen").string();
    const std::string common = " --count 6 --nodes 400 --max-score 40 --seed 3";
    ASSERT_EQ(runOpenings("--out " + one + common), 0);
    ASSERT_EQ(runOpenings("--out " + two + common + " --workers 3"), 0);
    EXPECT_EQ(readFile(one), readFile(two));

    const auto openings = match::loadOpenings(one);
    ASSERT_EQ(openings.size(), 6u);
    for (const match::Opening& opening : openings) {
        EXPECT_TRUE(opening.moves.empty());
        EXPECT_NE(opening.fen.find(" w "), std::string::npos) << opening.fen;  // after 8 plies
    }

    // Too few candidates within the bound: a failure, not a short file taken as whole.
    EXPECT_NE(runOpenings("--out " + one + " --count 6 --candidates 6 --nodes 400 --max-score 0"),
              0);
    std::filesystem::remove_all(dir);
}

}  // namespace
