// `quillorn bench`: the node signature lines and the exit status, through the
// real binary.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// The node totals of the bench positions at the bench depths, of the
// default search and of the selective one: any change to a search's tree
// shows here first.
constexpr const char* BenchSignature = "9114121";
constexpr const char* SelectiveBenchSignature = "3316478";

TEST(BenchCommand, PrintsBothNodeSignaturesTheDefaultOneLastAndExitsZero) {
    if (Sanitized) GTEST_SKIP() << "the whole bench takes minutes under a sanitizer";
    EngineProcess engine({"bench"});
    std::vector<std::string> lines;
    while (auto line = engine.readLine(std::chrono::minutes(2))) lines.push_back(*line);
    EXPECT_EQ(engine.waitExit(), 0);
    ASSERT_EQ(lines.size(), 2u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[1], match, std::regex(R"((\d+) nodes (\d+) nps)")))
        << lines[1];
    EXPECT_EQ(match[1], BenchSignature);
    EXPECT_GT(std::stoull(match[2]), 0u);
    // Only the last line has the default line's form.
    EXPECT_FALSE(std::regex_search(lines[0], std::regex(R"(\d+ nodes|\d+ nps)"))) << lines[0];
    ASSERT_TRUE(std::regex_match(
        lines[0], match, std::regex(R"(selective search: depth 12, nodes (\d+), nps (\d+))")))
        << lines[0];
    EXPECT_EQ(match[1], SelectiveBenchSignature);
    EXPECT_GT(std::stoull(match[2]), 0u);
}

TEST(BenchCommand, OtherArgumentsLeaveTheUciEngine) {
    for (const auto& args :
         {std::vector<std::string>{"bench", "9"}, std::vector<std::string>{"Bench"}}) {
        EngineProcess engine(args);
        engine.sendLine("isready");
        EXPECT_EQ(engine.readLine(), "readyok");
    }
}

}  // namespace
}  // namespace quillorn::test
