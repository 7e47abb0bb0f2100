#include "tools/match/match_runner.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "tools/cli/command_line.h"
#include "tools/match/game.h"
#include "tools/match/pgn.h"
#include "tools/match/player.h"

namespace match {

namespace {

std::string todayText() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &parts);
    return text;
}

struct SharedState {
    SharedState(const MatchConfig& c, const std::vector<Opening>& o, std::ostream& os)
        : config(c), openings(o), out(os) {}

    const MatchConfig& config;
    const std::vector<Opening>& openings;
    std::ostream& out;
    std::ofstream pgn;
    std::string date = todayText();
    std::atomic<int> nextGame{0};
    std::atomic<bool> stop{false};
    std::mutex lock;  // guards everything below and the two streams
    MatchOutcome outcome;
    int finished = 0;
};

void record(SharedState& s, int game, const GameRecord& rec, bool engine1White) {
    std::lock_guard<std::mutex> guard(s.lock);
    MatchTotals& totals = s.outcome.totals;
    countGame(totals, game, engine1Points(rec, engine1White));
    if (rec.lostOnTime) {
        const bool engine1Flagged = (*rec.lostOnTime == 0) == engine1White;
        ++totals.timeLosses[engine1Flagged ? 0 : 1];
    }
    ++s.finished;
    const SprtConfig* sprt = s.config.sprtStops ? &s.config.sprt : nullptr;
    s.out << progressLine(game + 1, s.finished, s.config.games, rec, totals, sprt) << std::endl;
    if (s.pgn.is_open()) s.pgn << formatPgn(rec, game + 1, s.date) << std::flush;
    if (!sprt || s.outcome.sprtStop.verdict != SprtVerdict::Continue) return;
    const SprtResult test = evaluateSprt(totals.pairs, *sprt);
    if (test.verdict != SprtVerdict::Continue) {
        s.outcome.sprtStop = {test.verdict, totals.tally.games(), test.llr};
        s.stop = true;
    }
}

// Two builds of one engine answer with the same id name: their commands tell
// them apart, or failing that their order.
void distinguishNames(std::array<Player, 2>& players) {
    if (players[0].name != players[1].name) return;
    if (players[0].spec.command == players[1].spec.command) {
        players[1].name += " (2)";
        return;
    }
    for (Player& p : players) p.name += " (" + p.spec.command + ")";
}

void worker(SharedState& s) {
    std::array<Player, 2> players;
    for (int e = 0; e < 2; ++e) {
        players[e].spec = s.config.engines[e];
        if (!startPlayer(players[e])) {
            std::lock_guard<std::mutex> guard(s.lock);
            s.out << "error: engine " << e + 1 << " (" << s.config.engines[e].command
                  << ") did not start" << std::endl;
            s.outcome.failed = true;
            s.stop = true;
            return;
        }
    }
    distinguishNames(players);
    {
        std::lock_guard<std::mutex> guard(s.lock);
        for (int e = 0; e < 2; ++e) s.outcome.totals.names[e] = players[e].name;
    }
    for (;;) {
        if (s.stop) return;
        const int game = s.nextGame++;
        if (game >= s.config.games) return;
        const Opening& opening = s.openings[(game / 2) % s.openings.size()];
        const bool engine1White = game % 2 == 0;
        Player& white = players[engine1White ? 0 : 1];
        Player& black = players[engine1White ? 1 : 0];
        const GameRecord rec = playGame(white, black, opening, s.config);
        record(s, game, rec, engine1White);
    }
}

}  // namespace

MatchOutcome runMatch(const MatchConfig& config, const std::vector<Opening>& openings,
                      std::ostream& out) {
    SharedState s(config, openings, out);
    if (!config.pgnPath.empty()) {
        quillorn::cli::prepareOutputFile(config.pgnPath);
        s.pgn.open(config.pgnPath, std::ios::app);
        if (!s.pgn) throw std::runtime_error("cannot write " + config.pgnPath);
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < std::min(config.concurrency, config.games); ++i) {
        threads.emplace_back(worker, std::ref(s));
    }
    for (std::thread& t : threads) t.join();
    return s.outcome;
}

}  // namespace match
