// The table of the tunables in search/README.md is the compiled one: a
// retuned default shows there, or this test names the row that differs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "search/tunables.h"

namespace quillorn {
namespace {

TEST(TunablesTable, TheSearchReadmeListsTheCompiledDefaults) {
    std::ifstream in(QUILLORN_TEST_DATA "/../../search/README.md");
    // The macro has to be a string literal, because it is joined with the rest of the path at
    // compile time.
    ASSERT_TRUE(in) << "search/README.md not found";
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string begin = "<!-- tunables table: written by tools/dev/tunables_table.py -->\n";
    const std::size_t from = readme.find(begin);
    const std::size_t to = readme.find("<!-- end of the tunables table -->");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // The start marker includes its newline, so the cut text begins with the header row and ends
    // right before the end marker.
    std::istringstream committed(readme.substr(from + begin.size(), to - from - begin.size()));

    std::string line;
    std::getline(committed, line);
    EXPECT_EQ(line, "| tunable | default | range | step |");
    // Skips the separator row, whose text is not checked.
    std::getline(committed, line);
    for (const Tunable& t : Tunables) {
        // Rows are matched by position, so the README must keep the order of Tunables. A differing
        // row lets the loop go on, a missing one ends the test.
        const std::string row = "| `" + std::string(t.name) + "` | " + std::to_string(t.value) +
                                " | " + std::to_string(t.min) + ".." + std::to_string(t.max) +
                                " | " + std::to_string(t.step) + " |";
        ASSERT_TRUE(std::getline(committed, line)) << "no row for " << t.name;
        EXPECT_EQ(line, row) << "run tools/dev/tunables_table.py";
    }
    // Even an empty line before the end marker counts as an extra row here.
    EXPECT_FALSE(std::getline(committed, line)) << "a row for no tunable: " << line;
}

}  // namespace
}  // namespace quillorn
