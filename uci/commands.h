// Handlers of the commands the loop dispatches. Each reads its arguments from
// the rest of the line; failures are raised as standard exceptions.
#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace quillorn {

// Whether the command loop takes a line that starts with this word (exactly,
// in lower case); any other word is reported as an unknown command.
bool isCommandWord(std::string_view word);

void positionCommand(Engine& engine, std::istream& args);
void setoptionCommand(Engine& engine, std::istream& args);
void ucinewgameCommand(Engine& engine);
// The body of the search thread for a perft line: writes "perft <leaves>", or
// "info string perft stopped" when a stop or quit ends it first.
void runPerft(Engine& engine, int depth);
void evalCommand(Engine& engine);
// `d`: the board as text, its FEN and its Polyglot key.
void displayCommand(Engine& engine);

SearchLimits parseGoLimits(std::istream& args, const chess::Board& board, int moveOverheadMs);
constexpr int MaxHashMebibytes = 65536;
// Hash size in mebibytes to an entry count, clamped to 1..MaxHashMebibytes.
std::size_t hashEntriesFor(int megabytes);
// A whole word of decimal digits with an optional sign; beyond 64 bits it
// saturates. False for anything else (an empty word, "1e6", "12.5", "32abc").
bool parseSaturatingInt(std::string_view text, std::int64_t& value);
// A spin option's value: such a number (trailing blanks allowed), saturated
// to 32 bits, else a failure naming the option.
int parseOptionInt(const std::string& name, const std::string& text);
// A check option's value: exactly "true" or "false" (trailing blanks allowed),
// else a failure naming the option.
bool parseOptionBool(const std::string& name, const std::string& text);
// The depth of a perft line, 0..7, else a failure naming the range.
int perftDepth(std::istream& args);
// A string option's value without trailing blanks; "<empty>" is the empty string.
std::string parseOptionString(const std::string& text);
// The option lines of the identification text, one per option.
std::string optionLines();
// Leaf nodes `depth` plies below the board; 0 once *stop is set, when given.
std::uint64_t countLeaves(chess::Board& board, int depth, const std::atomic<bool>* stop = nullptr);

struct BenchTotals {
    std::uint64_t nodes = 0;
    std::uint64_t elapsedNs = 0;
};
// Searches every bench position to `depth` on one thread, each from a
// cleared table, history and killers, and sums the nodes.
BenchTotals runBench(Engine& engine, int depth);
// `quillorn bench`: the selective search's bench at its depth, then the
// default bench; the last line is "<nodes> nodes <nps> nps", the one before
// it "selective search: depth <d>, nodes <nodes>, nps <nps>". Returns the
// exit status.
int benchCommand(Engine& engine);

}  // namespace quillorn
