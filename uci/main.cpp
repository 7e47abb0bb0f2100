#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "eval/weights.h"
#include "search/output.h"
#include "search/tt.h"
#include "uci/command_loop.h"
#include "uci/commands.h"
#include "uci/version.h"

namespace {

constexpr std::string_view Greeting =
    "Quillorn is ready. Add this UCI engine to a chess GUI for a board.\n"
    "To try it here, enter these commands one at a time.\n\n"
    "  uci\n  isready\n  position startpos\n  go depth 6\n\n"
    "Type quit to exit.\n\n";

constexpr std::string_view Usage =
    "usage: quillorn [bench]\n\n"
    "A UCI chess engine: it reads UCI commands on standard input and answers on\n"
    "standard output. Add it to a chess GUI, or start it here and type uci.\n\n"
    "  bench    search the benchmark positions to depth 9 (the selective search to\n"
    "           depth 12) and print the node counts\n"
    "  --help   this text\n";

}  // namespace

// With the single argument "bench" the program prints the bench signature
// and exits, with "--help" or "-h" its usage; otherwise it is the UCI engine
// and ignores its arguments.
int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        quillorn::writeOutput("Quillorn " + std::string(quillorn::EngineVersion) + "\n\n" +
                              std::string(Usage));
        return 0;
    }
    // Constructed on first use, after the rules kit's tables exist.
    static quillorn::Engine engine;
    std::ios::sync_with_stdio(false);

    quillorn::loadWeights();
    quillorn::resizeTable(engine.table, quillorn::DefaultTableEntries);
    if (argc == 2 && std::string_view(argv[1]) == "bench") return quillorn::benchCommand(engine);
    if (isatty(STDIN_FILENO)) quillorn::writeOutput(Greeting);
    quillorn::runCommandLoop(engine, std::cin);
    return 0;
}
