// `quillorn bench`: the node signature line and the exit status, through the
// real binary.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// The node total of the bench positions at the bench depth: any change to
// the search's tree shows here first.
constexpr const char* BenchSignature = "9090055";

TEST(BenchCommand, PrintsTheNodeSignatureLastAndExitsZero) {
    if (Sanitized) GTEST_SKIP() << "the whole bench takes minutes under a sanitizer";
    EngineProcess engine({"bench"});
    std::string last;
    while (auto line = engine.readLine(std::chrono::minutes(2))) last = *line;
    EXPECT_EQ(engine.waitExit(), 0);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(last, match, std::regex(R"((\d+) nodes (\d+) nps)"))) << last;
    EXPECT_EQ(match[1], BenchSignature);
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
