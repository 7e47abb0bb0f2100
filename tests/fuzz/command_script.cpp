#include "tests/fuzz/command_script.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "uci/commands.h"

namespace quillorn::fuzz {

std::vector<std::string> commandLines(std::string_view input) {
    std::istringstream stream{std::string(input)};
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
        if (commandWord(line) == "quit") break;
    }
    return lines;
}

std::string commandWord(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    return word;
}

std::string tameCommand(const std::string& line, const chess::Board& board) {
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream args(text);
    std::string word;
    args >> word;

    if (word == "go") {
        SearchLimits limits;
        try {
            limits = parseGoLimits(args, board, 0);
        } catch (const std::invalid_argument&) {
            return line;  // refused by the loop too: no search
        }
        const auto nodes = std::min<std::uint64_t>(limits.nodeLimit, TameNodes);
        return "go depth " + std::to_string(std::min(limits.depthLimit, TameDepth)) + " nodes " +
               std::to_string(nodes);
    }
    if (word == "perft") {
        try {
            return perftDepth(args) > TamePerftDepth ? "perft " + std::to_string(TamePerftDepth)
                                                     : line;
        } catch (const std::invalid_argument&) {
            return line;  // the loop reports it
        }
    }
    if (word == "setoption") {
        std::string skipped, name, value;
        args >> skipped >> name >> skipped >> std::ws;
        std::getline(args, value);
        if (name != "Hash") return line;
        try {
            if (parseOptionInt(name, value) <= TameHashMebibytes) return line;
        } catch (const std::exception&) {
            return line;  // the loop reports it; the table stays as it is
        }
        return "setoption name Hash value " + std::to_string(TameHashMebibytes);
    }
    return line;
}

bool refusedGo(const std::string& line, const chess::Board& board) {
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream args(text);
    std::string word;
    args >> word;
    try {
        parseGoLimits(args, board, 0);
    } catch (const std::invalid_argument&) {
        return true;
    }
    return false;
}

}  // namespace quillorn::fuzz
