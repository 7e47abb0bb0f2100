#include <unistd.h>

#include <iostream>

#include "engine/engine.h"
#include "engine/output.h"
#include "eval/weights.h"
#include "search/tt.h"
#include "uci/command_loop.h"

namespace {

constexpr std::string_view Greeting =
    "Quillorn is ready. Add this UCI engine to a chess GUI for a board.\n"
    "To try it here, enter these commands one at a time.\n\n"
    "  uci\n  isready\n  position startpos\n  go depth 6\n\n"
    "Type quit to exit.\n\n";

}  // namespace

int main() {
    // Constructed on first use, after the rules kit's tables exist.
    static quillorn::Engine engine;
    std::ios::sync_with_stdio(false);

    quillorn::loadWeights();
    quillorn::resizeTable(engine.table, quillorn::DefaultTableEntries);
    if (isatty(STDIN_FILENO)) quillorn::writeOutput(Greeting);
    quillorn::runCommandLoop(engine, std::cin);
    return 0;
}
