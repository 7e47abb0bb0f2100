#include "tools/match/report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/match/pgn.h"

namespace match {

namespace {

std::string formatted(const char* format, double value, int decimals) {
    if (std::isinf(value)) return value > 0 ? "+inf" : "-inf";
    char text[64];
    std::snprintf(text, sizeof text, format, decimals, value);
    return text;
}

std::string fixed(double value, int decimals) {
    return formatted("%.*f", value, decimals);
}
std::string signedFixed(double value, int decimals) {
    return formatted("%+.*f", value, decimals);
}

std::string halfWidth(const EloEstimate& e) {
    if (std::isinf(e.lower) || std::isinf(e.upper)) return "inf";
    return fixed((e.upper - e.lower) / 2, 1);
}

std::string eloText(const EloEstimate& e) {
    if (std::isinf(e.elo)) {
        return e.elo > 0 ? "no losses: at least " + signedFixed(e.lower, 1) +
                               " (95% lower bound; Wilson score interval)"
                         : "no wins: at most " + signedFixed(e.upper, 1) +
                               " (95% upper bound; Wilson score interval)";
    }
    return signedFixed(e.elo, 1) + " +/- " + halfWidth(e) + " (95%: " + signedFixed(e.lower, 1) +
           " to " + signedFixed(e.upper, 1) + "; logistic, error from " +
           (e.wilson    ? "the Wilson score interval)"
            : e.perGame ? "the per-game standard deviation)"
                        : "the spread of the opening pairs)");
}

std::string percent(double share) {
    return fixed(100.0 * share, 1) + "%";
}

std::string wdl(const Tally& t) {
    return std::to_string(t.wins) + "-" + std::to_string(t.draws) + "-" + std::to_string(t.losses);
}

// Pairs by engine 1's points, 0 to 2: "a-b-c-d-e".
std::string pairText(const PairTally& t) {
    std::string text;
    for (std::int64_t c : t.counts) {
        if (!text.empty()) text += '-';
        text += std::to_string(c);
    }
    return text;
}

const char* verdictText(SprtVerdict v) {
    switch (v) {
        case SprtVerdict::AcceptH0:
            return "H0 accepted";
        case SprtVerdict::AcceptH1:
            return "H1 accepted";
        case SprtVerdict::Continue:
            break;
    }
    return "continue";
}

}  // namespace

void countGame(MatchTotals& totals, int game, double points) {
    Tally& t = totals.tally;
    ++(points == 1.0 ? t.wins : points == 0.0 ? t.losses : t.draws);
    const auto opening = static_cast<std::size_t>(game / 2);
    if (totals.firstHalfPoints.size() <= opening) totals.firstHalfPoints.resize(opening + 1, -1);
    std::int8_t& first = totals.firstHalfPoints[opening];
    const auto halfPoints = static_cast<std::int8_t>(points * 2.0);
    if (first < 0) {
        first = halfPoints;
    } else {
        ++totals.pairs.counts[static_cast<std::size_t>(first + halfPoints)];
    }
}

double engine1Points(const GameRecord& game, bool engine1White) {
    switch (game.verdict.outcome) {
        case Outcome::WhiteWins:
            return engine1White ? 1.0 : 0.0;
        case Outcome::BlackWins:
            return engine1White ? 0.0 : 1.0;
        case Outcome::Draw:
            break;
    }
    return 0.5;
}

std::string progressLine(int gameNumber, int finished, int games, const GameRecord& game,
                         const MatchTotals& totals, const SprtConfig* sprt) {
    std::ostringstream out;
    out << "Game " << gameNumber << " (" << finished << "/" << games << " done): " << game.whiteName
        << " vs " << game.blackName << " " << resultText(game.verdict.outcome) << " ("
        << game.verdict.reason << ") | W-D-L " << wdl(totals.tally) << " score "
        << percent(scoreOf(totals.tally)) << " pairs " << pairText(totals.pairs);
    if (sprt) out << " LLR " << fixed(evaluateSprt(totals.pairs, *sprt).llr, 2);
    return out.str();
}

std::string summary(const MatchTotals& totals, const SprtConfig& sprt, const SprtStop& stop) {
    const Tally& t = totals.tally;
    const EloEstimate elo = estimateElo(totals.pairs, t);
    const SprtResult test = evaluateSprt(totals.pairs, sprt);
    const double games = static_cast<double>(t.games());
    const bool stopped = stop.verdict != SprtVerdict::Continue;
    std::ostringstream out;
    out << "Match " << totals.names[0] << " vs " << totals.names[1] << ": " << t.games() << " games"
        << (stopped ? " (stopped by SPRT)" : "") << "\n"
        << "W-D-L: " << wdl(t) << " (from " << totals.names[0] << "'s point of view)\n"
        << "Score: " << percent(scoreOf(t)) << "\n"
        << "Pairs: " << pairText(totals.pairs) << " (openings where " << totals.names[0]
        << " scored 0, 1/2, 1, 3/2, 2 points over both games)\n"
        << "Elo: " << eloText(elo) << "\n"
        << "Draw ratio: " << percent(games > 0 ? t.draws / games : 0.0) << "\n"
        << "Time losses: " << totals.names[0] << " " << totals.timeLosses[0] << ", "
        << totals.names[1] << " " << totals.timeLosses[1] << "\n"
        << "SPRT (pentanomial, elo0 " << fixed(sprt.elo0, 1) << ", elo1 " << fixed(sprt.elo1, 1)
        << ", alpha " << fixed(sprt.alpha, 3) << ", beta " << fixed(sprt.beta, 3) << "): LLR "
        << fixed(test.llr, 2) << " [" << fixed(test.lowerBound, 2) << ", "
        << fixed(test.upperBound, 2) << "] " << verdictText(stopped ? stop.verdict : test.verdict);
    if (stopped && stop.games != t.games()) {
        out << " after " << stop.games << " games (LLR " << fixed(stop.llr, 2) << ")";
    }
    out << "\n";
    return out.str();
}

}  // namespace match
