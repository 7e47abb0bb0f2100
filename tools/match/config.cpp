/*
 * Turns the words of the match runner's command line into a MatchConfig, starting from the
 * defaults in its member initialisers. parseArguments walks the words as pairs of flag and value
 * and passes values that need conversion to small parsers; comma-separated settings go through
 * forEachSetting, which calls back for each pair. Rules that tie several flags together are
 * checked after the loop, so flags may come in any order. Faults are reported by throwing
 * std::invalid_argument, while a help flag ends the parsing early with help set.
 */
#include "tools/match/config.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace match {

// The extern declaration in the header gives this pointer external linkage, which a const at
// namespace scope would not have by itself. The defaults quoted here are plain text and have to be
// changed together with the initialisers in config.h.
const char* const UsageText = R"(usage: quillorn_match --engine1 CMD --engine2 CMD [options]

Plays a match between two chess engines and reports the result from engine 1's
point of view. CMD is run through /bin/sh, so it may carry arguments.

Engines
  --engine1 CMD, --engine2 CMD   command lines of the two engines (required)
  --name1 NAME, --name2 NAME     names for the output and PGN (default: id name)
  --proto1 uci|xboard, --proto2  protocol of the engine (default uci)
  --option1 NAME=VALUE           UCI option for engine 1, repeatable
  --option2 NAME=VALUE           UCI option for engine 2, repeatable

Games
  --games N                      number of games (default 2)
  --concurrency K                games played at once (default 1)
  --tc BASE+INC                  clock in seconds, e.g. 10+0.1 (default)
  --nodes N                      fixed nodes per move instead of a clock
  --movetime MS                  fixed time per move instead of a clock
  --openings FILE                FEN/EPD file, one position a line ('#' comments)
  --opening-start K              first position of the file played (default 1), so
                                 that runs side by side play different openings
  --random-openings N            N random openings (default: games / 2, rounded up)
  --plies P                      plies in a random opening (default 8)
  --seed S                       seed for the random openings (default 1)
  Each opening is played twice with colours swapped; the list wraps around.
  Random openings keep only positions with equal material.

Adjudication and limits
  --max-plies N                  draw after N plies of play, 0 = off (default 400)
  --draw movenumber=M,movecount=C,score=S
                                 draw when, from move M on, both engines report
                                 |score| <= S cp for C moves each
  --resign movecount=C,score=S   a side loses when both engines agree it is
                                 down S cp or more for C moves each
  --game-timeout SEC             wall-clock limit of a game (default from the clock)
  --move-timeout SEC             limit of one move under --nodes/--movetime

Statistics and output
  --sprt elo0=E0,elo1=E1,alpha=A,beta=B
                                 SPRT bounds (default 0,10,0.05,0.05); given,
                                 the match stops once the test decides
  --pgn FILE                     append the games to FILE
  --help                         this text
)";

namespace {

template <typename T>
T parseNumber(std::string_view text, std::string_view what) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars succeeds on a leading number alone, so ptr must also have reached the end: "10ms"
    // stops at the m and is refused.
    if (ec != std::errc() || ptr != end || text.empty()) {
        throw std::invalid_argument("bad number for " + std::string(what) + ": '" +
                                    std::string(text) + "'");
    }
    return value;
}

std::chrono::milliseconds secondsToMs(std::string_view text, std::string_view what) {
    const double seconds = parseNumber<double>(text, what);
    if (seconds < 0) throw std::invalid_argument(std::string(what) + " must not be negative");
    // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest millisecond: "0.1"
    // gives 100.5 and then 100, "0.0004" gives 0.9 and then 0.
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0 + 0.5));
}

// Zero is refused along with negative numbers. The result is an int, which also bounds what
// --nodes accepts, although TimeControl stores 64 bits.
int positive(std::string_view text, std::string_view what) {
    const int v = parseNumber<int>(text, what);
    if (v <= 0) throw std::invalid_argument(std::string(what) + " must be positive");
    return v;
}

// Splits "a=1,b=2" into pairs and hands each to `apply`.
template <typename F>
void forEachSetting(std::string_view text, std::string_view what, F apply) {
    // Each round cuts off one item. A trailing comma leaves an empty text and ends the loop, while
    // an empty item in between, as in "a=1,,b=2", has no equals sign and throws. For an empty text
    // apply is not called at all, so the caller's defaults stand.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            throw std::invalid_argument("expected key=value in " + std::string(what) + ": '" +
                                        std::string(item) + "'");
        }
        apply(item.substr(0, eq), item.substr(eq + 1));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
}

TimeControl parseClock(std::string_view text) {
    const std::size_t plus = text.find('+');
    TimeControl tc;
    // "10+0.1" splits into 10000 ms and 100 ms. Without a plus the whole text is the base and the
    // increment becomes 0, not the 100 ms a TimeControl starts with.
    tc.base = secondsToMs(text.substr(0, plus), "--tc");
    tc.increment = plus == std::string_view::npos ? std::chrono::milliseconds(0)
                                                  : secondsToMs(text.substr(plus + 1), "--tc");
    // Tested after rounding, so a base of "0.0004", which becomes 0 ms, is refused too.
    if (tc.base.count() <= 0) throw std::invalid_argument("--tc needs a positive base time");
    return tc;
}

SprtConfig parseSprt(std::string_view text) {
    SprtConfig c;
    forEachSetting(text, "--sprt", [&](std::string_view key, std::string_view value) {
        const double v = parseNumber<double>(value, "--sprt");
        if (key == "elo0") {
            c.elo0 = v;
        } else if (key == "elo1") {
            c.elo1 = v;
        } else if (key == "alpha") {
            c.alpha = v;
        } else if (key == "beta") {
            c.beta = v;
        } else {
            throw std::invalid_argument("unknown --sprt key '" + std::string(key) + "'");
        }
    });
    // Checked once all keys are read, so their order does not matter. A bound left out keeps its
    // SprtConfig default and still takes part: a lone elo0 must lie below the default elo1.
    if (!(c.alpha > 0 && c.alpha < 1 && c.beta > 0 && c.beta < 1) || c.elo1 <= c.elo0) {
        throw std::invalid_argument("--sprt needs elo0 < elo1 and 0 < alpha, beta < 1");
    }
    return c;
}

Protocol parseProtocol(std::string_view text) {
    if (text == "uci") return Protocol::Uci;
    if (text == "xboard") return Protocol::Xboard;
    throw std::invalid_argument("protocol must be uci or xboard, not '" + std::string(text) + "'");
}

std::pair<std::string, std::string> parseOption(std::string_view text) {
    // Only the first equals sign separates, so a value may be empty or contain more of them:
    // "Path=a=b" gives "Path" and "a=b".
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        throw std::invalid_argument("engine option must be NAME=VALUE: '" + std::string(text) +
                                    "'");
    }
    return {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

}  // namespace

MatchConfig parseArguments(const std::vector<std::string>& args) {
    MatchConfig c;
    bool limitGiven = false;
    // Every limit flag goes through here, so a second one throws, even if it is the same flag
    // again.
    auto setLimit = [&](TimeControl tc) {
        if (limitGiven) throw std::invalid_argument("give only one of --tc, --nodes, --movetime");
        limitGiven = true;
        c.timeControl = tc;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Recognised only where a flag is expected; after another flag it would be that flag's
        // value. The early return skips the checks at the end, so the caller has to look at help
        // before relying on the rest, such as the engine commands.
        if (flag == "--help" || flag == "-h") {
            c.help = true;
            return c;
        }
        // Every other flag takes a value, so this test comes before the flag is identified: an
        // unknown "--foo" at the end is reported as needing a value.
        if (i + 1 >= args.size()) {
            throw std::invalid_argument(flag.rfind("--", 0) == 0 ? flag + " needs a value"
                                                                 : "unexpected '" + flag + "'");
        }
        const std::string& value = args[++i];
        if (flag == "--engine1" || flag == "--engine2") {
            // The last character picks the engine: '1' - '1' is 0 and '2' - '1' is 1. The
            // condition above keeps the index inside the array of two, as it does in the next
            // three branches.
            c.engines[flag.back() - '1'].command = value;
        } else if (flag == "--name1" || flag == "--name2") {
            c.engines[flag.back() - '1'].name = value;
        } else if (flag == "--proto1" || flag == "--proto2") {
            c.engines[flag.back() - '1'].protocol = parseProtocol(value);
        } else if (flag == "--option1" || flag == "--option2") {
            c.engines[flag.back() - '1'].options.push_back(parseOption(value));
        } else if (flag == "--games") {
            c.games = positive(value, flag);
        } else if (flag == "--concurrency") {
            c.concurrency = positive(value, flag);
        } else if (flag == "--tc") {
            setLimit(parseClock(value));
        } else if (flag == "--nodes") {
            TimeControl tc;
            tc.kind = TimeControl::Kind::Nodes;
            tc.nodes = positive(value, flag);
            setLimit(tc);
        } else if (flag == "--movetime") {
            TimeControl tc;
            tc.kind = TimeControl::Kind::MoveTime;
            tc.moveTime = std::chrono::milliseconds(positive(value, flag));
            setLimit(tc);
        } else if (flag == "--openings") {
            c.openingsFile = value;
        } else if (flag == "--opening-start") {
            c.openingStart = positive(value, flag);
        } else if (flag == "--random-openings") {
            c.randomOpenings = positive(value, flag);
        } else if (flag == "--plies") {
            c.randomPlies = parseNumber<int>(value, flag);
            if (c.randomPlies < 0) throw std::invalid_argument("--plies must not be negative");
        } else if (flag == "--seed") {
            // For an unsigned type from_chars accepts no minus sign, so "-1" is an error and does
            // not wrap around.
            c.seed = parseNumber<std::uint64_t>(value, flag);
        } else if (flag == "--sprt") {
            c.sprt = parseSprt(value);
            c.sprtStops = true;
        } else if (flag == "--pgn") {
            c.pgnPath = value;
        } else if (flag == "--max-plies") {
            // Zero and negative values are both let through, as playGame applies the limit only
            // when it is above 0.
            c.adjudication.maxPlies = parseNumber<int>(value, flag);
        } else if (flag == "--draw") {
            // The count starts at 0 in Adjudication, which means off, so giving the flag turns the
            // rule on. It is set before the pairs are read so that movecount can replace it:
            // "score=5" alone means 8 moves each within 5 cp, from move 40 on.
            c.adjudication.drawMoveCount = 8;
            forEachSetting(value, flag, [&](std::string_view key, std::string_view v) {
                if (key == "movenumber") {
                    c.adjudication.drawMoveNumber = parseNumber<int>(v, flag);
                } else if (key == "movecount") {
                    c.adjudication.drawMoveCount = positive(v, flag);
                } else if (key == "score") {
                    c.adjudication.drawScore = parseNumber<int>(v, flag);
                } else {
                    throw std::invalid_argument("unknown --draw key '" + std::string(key) + "'");
                }
            });
        } else if (flag == "--resign") {
            // Works as for --draw: "score=500" alone means 500 cp for 3 moves each. The score must
            // be positive because ScoreStreaks compares with both +S and -S; at 0 a level position
            // would count as won for both sides.
            c.adjudication.resignMoveCount = 3;
            forEachSetting(value, flag, [&](std::string_view key, std::string_view v) {
                if (key == "movecount") {
                    c.adjudication.resignMoveCount = positive(v, flag);
                } else if (key == "score") {
                    c.adjudication.resignScore = positive(v, flag);
                } else {
                    throw std::invalid_argument("unknown --resign key '" + std::string(key) + "'");
                }
            });
        } else if (flag == "--game-timeout") {
            // A result of 0 ms leaves the limit to be derived from the time control in
            // gameTimeoutFor.
            c.gameTimeout = secondsToMs(value, flag);
        } else if (flag == "--move-timeout") {
            c.moveTimeout = secondsToMs(value, flag);
        } else {
            throw std::invalid_argument("unknown argument '" + flag + "'");
        }
    }
    if (c.engines[0].command.empty() || c.engines[1].command.empty()) {
        throw std::invalid_argument("both --engine1 and --engine2 are required");
    }
    // The protocol and the limit can be given in either order, so the pair can be judged only
    // here. One xboard engine is enough to rule out --nodes, since both engines share the time
    // control.
    for (const EngineSpec& e : c.engines) {
        if (e.protocol == Protocol::Xboard && c.timeControl.kind == TimeControl::Kind::Nodes) {
            throw std::invalid_argument("--nodes is not available for xboard engines");
        }
    }
    if (!c.openingsFile.empty() && c.randomOpenings > 0) {
        throw std::invalid_argument("give either --openings or --random-openings");
    }
    // Compared with the default value, so an explicit "--opening-start 1" passes without a file.
    if (c.openingsFile.empty() && c.openingStart != 1) {
        throw std::invalid_argument("--opening-start needs --openings");
    }
    return c;
}

}  // namespace match
