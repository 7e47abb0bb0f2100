/*
 * Holds the engine's UCI options in one table and carries out setoption against it.
 * setoptionCommand splits the line into words with their offsets, works out the option name, cuts
 * the raw value out of the line and hands it to the matching row's apply, which parses it and
 * changes the Engine. optionLines announces the same table, so the two commands cannot disagree on
 * names. A numeric range stands both in the announced text and in the code that applies it, so
 * change both together. Bad input is refused by throwing.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "search/output.h"
#include "search/strength.h"
#include "search/tablebase.h"
#include "search/tunables.h"
#include "uci/commands.h"

namespace quillorn {
namespace {

// UCI_Elo's declared range below spells these out.
static_assert(MinimumElo == 1320 && MaximumElo == 2550);

// The array's element count has to equal the rows listed: a larger one would leave rows with a
// null apply, which optionLines would print as blank lines.
struct OptionRow {
    std::string_view name;
    std::string_view uciLine;  // as the uci command announces it
    // Gets the raw text after the name, possibly empty or with trailing blanks, and throws to
    // refuse it. A plain function pointer suffices because the lambdas capture nothing.
    void (*apply)(Engine& engine, const std::string& value);
};

// In the order the uci command announces them.
constexpr std::array<OptionRow, 15> Options = {{
    {"Hash", "option name Hash type spin default 16 min 1 max 65536",
     [](Engine& engine, const std::string& value) {
         // Out-of-range sizes are adjusted, not refused: 0 becomes 1.
         const int megabytes = std::clamp(parseOptionInt("Hash", value), 1, MaxHashMebibytes);
         try {
             resizeTable(engine.table, hashEntriesFor(megabytes));
         } catch (const std::bad_alloc&) {
             // Reports the clamped size that was tried, which can differ from the number typed.
             throw std::runtime_error("setoption: Hash " + std::to_string(megabytes) +
                                      " MiB cannot be allocated; the table keeps its size");
         }
     }},
    {"Threads", "option name Threads type spin default 1 min 1 max 256",
     [](Engine& engine, const std::string& value) {
         setThreadCount(engine, parseOptionInt("Threads", value));
     }},
    {"MultiPV", "option name MultiPV type spin default 1 min 1 max 256",
     [](Engine& engine, const std::string& value) {
         engine.options.multiPv = std::clamp(parseOptionInt("MultiPV", value), 1, 256);
     }},
    {"Ponder", "option name Ponder type check default false",
     [](Engine& engine, const std::string& value) {
         engine.options.ponder = parseOptionBool("Ponder", value);
     }},
    {"Move Overhead", "option name Move Overhead type spin default 0 min 0 max 5000",
     [](Engine& engine, const std::string& value) {
         engine.options.moveOverheadMs =
             std::clamp(parseOptionInt("Move Overhead", value), 0, 5000);
     }},
    {"Clear Hash", "option name Clear Hash type button",
     [](Engine& engine, const std::string&) { clearTable(engine.table); }},
    {"Selective Search", "option name Selective Search type check default false",
     [](Engine& engine, const std::string& value) {
         engine.selectiveSearch = parseOptionBool("Selective Search", value);
     }},
    {"UCI_Chess960", "option name UCI_Chess960 type check default false",
     [](Engine& engine, const std::string& value) {
         // Only sets the flag; positionCommand reads it when it builds its board, so it affects
         // the next position command, not the current board.
         engine.chess960 = parseOptionBool("UCI_Chess960", value);
     }},
    {"SyzygyPath", "option name SyzygyPath type string default <empty>",
     [](Engine& engine, const std::string& value) {
         writeOutput(loadTablebases(engine.options.tablebase, parseOptionString(value)));
     }},
    {"SyzygyProbeDepth", "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
     [](Engine& engine, const std::string& value) {
         engine.options.tablebase.probeDepth =
             std::clamp(parseOptionInt("SyzygyProbeDepth", value), 1, 100);
     }},
    {"Syzygy50MoveRule", "option name Syzygy50MoveRule type check default true",
     [](Engine& engine, const std::string& value) {
         engine.options.tablebase.rule50 = parseOptionBool("Syzygy50MoveRule", value);
     }},
    {"SyzygyProbeLimit", "option name SyzygyProbeLimit type spin default 7 min 0 max 7",
     [](Engine& engine, const std::string& value) {
         setProbeLimit(engine.options.tablebase,
                       std::clamp(parseOptionInt("SyzygyProbeLimit", value), 0, 7));
     }},
    {"UCI_LimitStrength", "option name UCI_LimitStrength type check default false",
     [](Engine& engine, const std::string& value) {
         engine.options.limitStrength = parseOptionBool("UCI_LimitStrength", value);
         // Takes a new value from the clock each time the option is set to true; setting it to
         // false leaves the last one.
         if (engine.options.limitStrength) engine.strengthRandom = nowNs();
     }},
    {"UCI_Elo", "option name UCI_Elo type spin default 1500 min 1320 max 2550",
     [](Engine& engine, const std::string& value) {
         engine.options.elo = std::clamp(parseOptionInt("UCI_Elo", value), MinimumElo, MaximumElo);
     }},
    {"UCI_ShowWDL", "option name UCI_ShowWDL type check default false",
     [](Engine& engine, const std::string& value) {
         engine.options.showWdl = parseOptionBool("UCI_ShowWDL", value);
     }},
}};

// Option names are read without regard to case, as the protocol says.
bool sameName(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "Hash" does not match "Hash2". The casts
    // matter because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Returns a pointer into the constant table, valid for the whole run, or null when no row matches.
const OptionRow* findOption(std::string_view name) {
    const auto row = std::find_if(Options.begin(), Options.end(),
                                  [name](const OptionRow& r) { return sameName(r.name, name); });
    return row == Options.end() ? nullptr : &*row;
}

struct Word {
    std::string text;
    std::size_t end;  // offset just past the word
};

// Keeps each word's end offset so that a value can later be cut from the original text with its
// inner spacing intact. In "name Hash value 64" the ends are 4, 9, 15 and 18.
std::vector<Word> splitWords(const std::string& text) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i == text.size()) return words;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        words.push_back({text.substr(start, i - start), i});
    }
}

// The text after the word at `index` with leading white space skipped, or ""
// when there is no such word.
std::string textAfter(const std::string& text, const std::vector<Word>& words, std::size_t index) {
    if (index >= words.size()) return "";
    std::size_t i = words[index].end;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

// Trailing blanks are allowed after a value.
std::string withoutTrailingBlanks(const std::string& text) {
    // For blank or empty text find_last_not_of gives npos, which is handled apart because npos + 1
    // wraps to 0.
    const std::size_t end = text.find_last_not_of(" \t");
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

}  // namespace

// Saturates twice, to 64 bits and then to int, so a MultiPV of 99999999999 arrives as INT_MAX and
// its row clamps it to 256. Empty text throws.
int parseOptionInt(const std::string& name, const std::string& text) {
    std::int64_t value = 0;
    if (!parseSaturatingInt(withoutTrailingBlanks(text), value)) {
        throw std::invalid_argument("setoption: " + name + " needs a number");
    }
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Throws before the caller assigns anything, so a refused value leaves the option as it was.
bool parseOptionBool(const std::string& name, const std::string& text) {
    const std::string value = withoutTrailingBlanks(text);
    if (sameName(value, "true")) return true;
    if (sameName(value, "false")) return false;
    throw std::invalid_argument("setoption: " + name + " needs true or false");
}

// Inner blanks survive, so a path may contain spaces. "<empty>" is matched with exact case.
std::string parseOptionString(const std::string& text) {
    const std::string value = withoutTrailingBlanks(text);
    return value == "<empty>" ? "" : value;
}

std::size_t hashEntriesFor(int megabytes) {
    if (megabytes <= 0) return EntriesPerMebibyte;
    if (megabytes >= MaxHashMebibytes) return MaxHashMebibytes * EntriesPerMebibyte;
    // Widened before multiplying so that the product is computed in size_t rather than int.
    return static_cast<std::size_t>(megabytes) * EntriesPerMebibyte;
}

std::string optionLines() {
    std::string text;
    for (const OptionRow& row : Options) {
        text += row.uciLine;
        text += '\n';
    }
#ifdef QUILLORN_TUNE
    text += tunableOptionLines();
#endif
    return text;
}

// "setoption name N value V": a name of several words runs from the word after
// "name" up to the word "value". When that is no known name, the first word
// after "name" is the name and the text after the word that follows it is
// the value, whatever that word is (so "setoption name Hash 64" has no value).
// A line without "name" first, or without a name after it, is refused.
void setoptionCommand(Engine& engine, std::istream& args) {
    // Takes the rest of the line unsplit, because values are cut from it by offset.
    std::string text;
    std::getline(args, text);
    const std::vector<Word> words = splitWords(text);

    // A line with no words passes this test and is refused by the next one.
    if (!words.empty() && words[0].text != "name") {
        throw std::invalid_argument("setoption: expected name, got " + words[0].text);
    }
    if (words.size() < 2 || words[1].text == "value") {
        throw std::invalid_argument("setoption: the option name is missing");
    }
    // Stops at the first "value", so no option name can contain that word. Without one, valueAt
    // equals words.size() and textAfter yields "", which is what a button such as Clear Hash gets.
    std::size_t valueAt = 1;
    while (valueAt < words.size() && words[valueAt].text != "value") ++valueAt;
    std::string fullName;
    // Joins with single spaces, so extra blanks inside a typed name do no harm. For "name Move
    // Overhead value 30" valueAt is 3 and the name is "Move Overhead".
    for (std::size_t i = 1; i < valueAt; ++i) fullName += (i > 1 ? " " : "") + words[i].text;
    if (const OptionRow* row = findOption(fullName); row != nullptr) {
        row->apply(engine, textAfter(text, words, valueAt));
        return;
    }
#ifdef QUILLORN_TUNE
    // Looked up after the table, so a regular option wins if both share a name.
    if (const int id = findTunable(fullName); id >= 0) {
        setTunable(id, parseOptionInt(fullName, textAfter(text, words, valueAt)));
        return;
    }
#endif
    // For "name Hash 64 128" the full name "Hash 64 128" is unknown, so Hash is used, 64 is
    // skipped and 128 is the value. Names of several words cannot match here, since only words[1]
    // is compared.
    if (const OptionRow* row = findOption(words[1].text)) {
        row->apply(engine, textAfter(text, words, 2));
        return;
    }
    throw std::invalid_argument("unknown option " + fullName);
}

// Clears stored search results as well as learned tables, so that neither carries over from the
// previous game; no option is changed here.
void ucinewgameCommand(Engine& engine) {
    clearTable(engine.table);
    clearLearnedTables(engine);
}

}  // namespace quillorn
