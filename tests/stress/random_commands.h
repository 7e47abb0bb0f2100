// Random command lines for the stress test: positions reached by random legal
// walks (and broken copies of them), searches with tiny or no limits, options
// with odd values, diagnostics and junk.
#pragma once

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"

namespace quillorn::test {

// A batch of lines that the engine can work through on its own: a search with
// no limit is followed by lines sent while it runs (which wait their turn,
// unless they are isready or ponderhit) and then by stop (or, when the batch
// ends the session, possibly by quit or nothing).
struct CommandBatch {
    // Each entry is one line without its newline, which the caller adds when sending.
    std::vector<std::string> lines;
    bool leavesSearchRunning = false;  // the last go has no limit and no stop yet
};

// Every choice draws from the one generator, so a seed repeats its whole run of batches. Adding a
// draw or changing the length of a list shifts what an old seed produces from there on.
class CommandMaker {
  public:
    explicit CommandMaker(std::uint64_t seed) : rng_(seed) {}

    // Makes 1 to 12 steps. A step is one line, except an unlimited go, which brings up to three
    // more lines and its stop. lastOfSession matters only for the early return that leaves a
    // search running.
    CommandBatch batch(bool lastOfSession) {
        CommandBatch out;
        const int count = pick(1, 12);
        for (int i = 0; i < count; ++i) {
            // The bounds below are cumulative percentages: 25 for a position, 20 for a go, 10 for
            // isready, and so on. A roll of 50 is past 45 and below 55, so it sends isready.
            const int kind = pick(0, 99);
            if (kind < 25) {
                out.lines.push_back(positionLine());
            } else if (kind < 45) {
                // A quarter of the searches, about 5% of all steps, have no near end.
                if (chance(25)) {
                    const std::string go = pickFrom(UnboundedGo);
                    out.lines.push_back(go);
                    for (int n = pick(0, 3); n > 0; --n) out.lines.push_back(duringSearchLine(go));
                    // Only the very last step of a session may leave its search running. The flag
                    // must then be set, because the caller otherwise appends an empty line that
                    // waits for the search to end.
                    if (lastOfSession && i == count - 1 && chance(50)) {
                        out.leavesSearchRunning = true;
                        return out;
                    }
                    // The trailing word tests that a command is known by its first word alone, as
                    // the referee reads it.
                    out.lines.push_back(chance(80) ? "stop" : "stop now");
                } else {
                    out.lines.push_back(boundedGo());
                }
            } else if (kind < 55) {
                out.lines.push_back(readyLine());
            } else if (kind < 60) {
                out.lines.push_back("stop");
            } else if (kind < 68) {
                out.lines.push_back(optionLine());
            } else if (kind < 72) {
                out.lines.push_back(chance(80) ? "ucinewgame" : "ucinewgame please");
            } else if (kind < 86) {
                out.lines.push_back(junkLine());
            } else if (kind < 91) {
                out.lines.push_back(perftLine());
            } else if (kind < 95) {
                out.lines.push_back("eval");
            } else if (kind < 97) {
                out.lines.push_back("uci");
            } else {
                out.lines.push_back(pickFrom(BlankLines));
            }
        }
        return out;
    }

  private:
    // Starting points with castling rights, an en passant square, promotions, bare kings and a
    // halfmove clock of 98, two quiet moves from 100. In the one with the queen on f7 Black is
    // stalemated, so the referee accepts only bestmove 0000. In these arrays a count larger than
    // the list would compile and leave empty entries.
    static constexpr std::array<std::string_view, 9> Bases = {
        chess::StartFen,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
        "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 98 70",
        "8/P7/8/8/8/8/7p/k6K w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
    };
    // Not all of these are endless: depth 40 or a 60 second clock is a limit, but too far off to
    // wait for, so they get a stop as well.
    static constexpr std::array<std::string_view, 13> UnboundedGo = {
        "go",
        "go infinite",
        "go infinite depth 3",
        "go ponder wtime 60000 btime 60000",
        "go ponder wtime 100 btime 100 winc 0 binc 0",
        "go ponder depth 2",
        "go infinite searchmoves e2e4 d2d4 e7e5",
        "go wtime 99999999999999999999999",
        "go searchmoves e2e4 nodes 10",
        "go wtime 60000 btime 60000 winc 1000 binc 1000",
        "go depth 40",
        "go nodes",
        "go\tinfinite\r",
    };
    // Mixes plain numbers with signs, spaces, units and text. The referee finds out which are
    // errors by running parseOptionInt on the same value.
    static constexpr std::array<std::string_view, 12> HashValues = {
        "-5", "0", "1", "3", "+2", "  7", "64MB", "x", "", "700", "2.5", "-99999999999"};
    static constexpr std::array<std::string_view, 12> JunkLines = {
        "Stop",
        "quit2",
        "GO depth 1",
        "debug on",
        "isready2",
        "ponderhit",
        "register later",
        "setoption",
        "setoption name",
        "setoption name Hash",
        "setoption name hash value 3",
        "setoption name Threads value 4"};
    static constexpr std::array<std::string_view, 4> BlankLines = {"", "   ", "\t", "\r"};
    // First words that random noise must not form: a stray "quit" would end the session early, and
    // a stray "go" would start a search with no stop after it.
    static constexpr std::array<std::string_view, 10> CommandWords = {
        "go",       "uci",       "quit",       "eval",    "perft",
        "position", "setoption", "ucinewgame", "isready", "stop"};

    // Both ends are included, and low must not exceed high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }
    // The list must not be empty, or the range would be 0 to -1. The result is an own string, so
    // callers can pass a temporary array.
    template <typename List>
    std::string pickFrom(const List& list) {
        return std::string(list[pick(0, static_cast<int>(list.size()) - 1)]);
    }

    std::string readyLine() {
        return chance(85) ? "isready"
                          : pickFrom(std::array{"  isready ", "isready\r", "isready now"});
    }

    // batch() sends no stop after these lines, so a form added here has to end without one. The
    // eleven forms are equally likely; a pick of 10 falls to the default.
    std::string boundedGo() {
        switch (pick(0, 10)) {
            case 0:
                return "go nodes " + std::to_string(pick(0, 3000));
            case 1:
                return "go depth " + std::to_string(pick(-3, 3));
            case 2:
                return "go movetime " + std::to_string(pick(0, 6));
            case 3: {
                // Both sides get the same clock, so it does not matter who is to move.
                const std::string t = std::to_string(pick(0, 200));
                return "go wtime " + t + " btime " + t;
            }
            case 4: {
                const std::string t = std::to_string(pick(0, 200));
                const std::string inc = std::to_string(pick(-50, 10));
                return "go wtime " + t + " btime " + t + " winc " + inc + " binc " + inc;
            }
            case 5:
                return "go depth 2 nodes " + std::to_string(pick(0, 400)) + " ponder";
            case 6:
                return "go nodes 0 infinite";
            case 7:
                return "go movetime 3 searchmoves e2e4";
            case 8:
                return "go depth 3 mate " + std::to_string(pick(-1, 3));
            case 9:
                return "go movestogo " + std::to_string(pick(-1, 3)) + " wtime 100 btime 100";
            default:
                return "go depth 2 searchmoves " + pickFrom(std::array{"e2e4 zz", "a1a1", "e7e5"});
        }
    }

    // A line sent while a search of `go` runs: a ponderhit only for a search
    // that may become a timed one quickly.
    std::string duringSearchLine(const std::string& go) {
        switch (pick(0, 9)) {
            case 0:
                return positionLine();
            case 1:
                return optionLine();
            case 2:
                return perftLine();
            case 3:
                return pickFrom(std::array{"eval", "ucinewgame", "uci"});
            case 4:
                return junkLine();
            case 5:
                // The check is on the text: a new long ponder clock in UnboundedGo must also
                // contain "wtime 60000" to be kept from a ponderhit.
                return go.find("wtime 60000") == std::string::npos ? "ponderhit" : "isready";
            case 6:
                // A go sent while an infinite or ponder search is pending makes the referee expect
                // the "go before stop" error.
                return chance(30) ? boundedGo() : readyLine();
            default:
                return readyLine();
        }
    }

    // A position reached by a random walk, written in one of the ways a GUI
    // might, sometimes broken on purpose.
    std::string positionLine() {
        const std::string base = pickFrom(Bases);
        chess::Board board(base);
        std::vector<std::string> moves;
        // Walks up to 40 legal plies and stops early at mate or stalemate. The moves are kept as
        // text, so the line can give either the position reached or the path to it.
        for (int n = pick(0, 40); n > 0; --n) {
            chess::MoveList list;
            generateLegalMoves(list, board);
            if (list.count == 0) break;
            const chess::Move move = list.move(pick(0, static_cast<int>(list.count) - 1));
            moves.push_back(chess::moveToUci(move));
            chess::makeMove(board, move);
        }
        std::string line;
        if (chance(30)) {
            line = "position fen " + chess::toFen(board);
        } else {
            // The start position goes out as startpos 70% of the time and otherwise as its full
            // FEN; other bases always need the FEN.
            line = base == chess::StartFen && chance(70) ? "position startpos"
                                                         : "position fen " + base;
            // With no moves made, half of the lines still end in a bare "moves".
            if (!moves.empty() || chance(50)) line += " moves";
            for (const auto& m : moves) line += " " + m;
        }
        // Half of the lines stay as they are. A changed line is not always wrong, e1g1 may be
        // legal for instance, so the referee decides by running it on its shadow engine.
        switch (pick(0, 9)) {
            case 0:
                return breakOneCharacter(line);
            case 1:
                return line + " " + pickFrom(std::array{"e2e5", "a1a1", "e7e8q", "zz", "e1g1"});
            case 2:
                // "position" has 8 letters, so the cut never reaches into the command word.
                return line.substr(0, pick(8, static_cast<int>(line.size())));
            case 3:
                return pickFrom(std::array{"position", "position fen", "position xyz moves e2e4",
                                           "position startpos e2e4", "position fen x",
                                           "position startpos moves e2e4 e2e4"});
            case 4:
                return spreadOut(line);
            default:
                return line;
        }
    }

    std::string breakOneCharacter(std::string line) {
        // Index 9 is the first character after "position ", so the line remains a position
        // command.
        const auto at = static_cast<std::size_t>(pick(9, static_cast<int>(line.size()) - 1));
        // The literal has 13 characters, so 0 to 12 leaves out its closing null. The draw can hit
        // the character already there and change nothing.
        line[at] = "/1289kKqQpPx-"[pick(0, 12)];
        return line;
    }

    std::string spreadOut(const std::string& line) {
        std::string out;
        // Each space is replaced by its own draw, so one line can mix tabs and double spaces.
        for (const char c : line)
            out += c == ' ' ? pickFrom(std::array{"  ", "\t", " \t "}) : std::string(1, c);
        return out;
    }

    std::string optionLine() {
        switch (pick(0, 9)) {
            case 0:
                // Leaves out the word "value" on purpose; the default case sends the complete
                // form.
                return "setoption name Hash " + pickFrom(HashValues);
            case 1:
                return "setoption name Threads value " + std::to_string(pick(-2, 9));
            case 2:
                return "setoption name UCI_Chess960 value " +
                       pickFrom(std::array{"true", "false", "true ", "True", ""});
            case 3:
                return "setoption name Selective Search value " +
                       pickFrom(std::array{"true", "false", "true", "yes"});
            case 4:
                return "setoption name MultiPV value " +
                       pickFrom(std::array{"1", "2", "3", "0", "300", "x", "-4"});
            case 5:
                return "setoption name Ponder value " +
                       pickFrom(std::array{"true", "false", "maybe", ""});
            case 6:
                return "setoption name Move Overhead value " +
                       pickFrom(std::array{"0", "10", "-5", "99999", "x"});
            case 7:
                return pickFrom(std::array{"setoption name Clear Hash", "setoption name Clear"});
            default:
                return "setoption name Hash value " + pickFrom(HashValues);
        }
    }

    std::string perftLine() {
        // The depth stays at 2 or less because the referee counts the same leaves itself. It
        // accepts a stopped count only from depth 3 on, so these must be answered in full.
        return pickFrom(
            std::array{"perft 0", "perft 1", "perft 2", "perft -3", "perft x", "perft"});
    }

    // Printable noise, tabs and bytes above 127, never starting with a command word.
    std::string junkLine() {
        if (chance(40)) return pickFrom(JunkLines);
        std::string line;
        for (int n = pick(0, 40); n > 0; --n) {
            const int c = pick(0, 99);
            // About 5% tabs, 5% bytes from 128 up and 90% printable characters. A newline cannot
            // come up, so the noise remains one line.
            line += c < 5    ? '\t'
                    : c < 10 ? static_cast<char>(pick(128, 255))
                             : static_cast<char>(pick(32, 126));
        }
        // Reading a word skips leading blanks, so a tab before "go" does not hide it. The "x" put
        // in front then makes "go 5" into "xgo 5".
        std::istringstream words(line);
        std::string first;
        words >> first;
        for (const auto word : CommandWords) {
            if (first == word) return "x" + line;
        }
        return line;
    }

    std::mt19937_64 rng_;
};

}  // namespace quillorn::test
