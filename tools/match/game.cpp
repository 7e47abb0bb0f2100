/*
 * Plays one game between two engines from a given opening and returns its record. Each round of
 * the loop in playGame tests the rules and the ply limit, asks the side to move for a move,
 * charges its clock, has the referee play the move and updates the score streaks that may end the
 * game early. A failing engine loses the game in the record, while a faulty opening throws. Index
 * 0 stands for White and 1 for Black.
 */
#include "tools/match/game.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace match {

namespace {

using std::chrono::milliseconds;

constexpr std::array<const char*, 2> ColourName = {"White", "Black"};

Verdict lossFor(int colour, const std::string& what) {
    return {colour == 0 ? Outcome::BlackWins : Outcome::WhiteWins,
            std::string(ColourName[colour]) + " " + what};
}

milliseconds gameTimeoutFor(const MatchConfig& c) {
    if (c.gameTimeout.count() > 0) return c.gameTimeout;
    const TimeControl& tc = c.timeControl;
    const int plies = c.adjudication.maxPlies > 0 ? c.adjudication.maxPlies : 1000;
    switch (tc.kind) {
        case TimeControl::Kind::Clock:
            // Both base times, an increment per ply and a minute to spare: 10+0.1 with 400 plies
            // gives 20000 + 40000 + 60000 ms, two minutes.
            return 2 * tc.base + plies * tc.increment + milliseconds(60000);
        case TimeControl::Kind::MoveTime:
            return 2 * plies * tc.moveTime + milliseconds(60000);
        case TimeControl::Kind::Nodes:
            break;
    }
    return milliseconds(30 * 60 * 1000);
}

milliseconds moveTimeoutFor(const MatchConfig& c) {
    if (c.moveTimeout.count() > 0) return c.moveTimeout;
    if (c.timeControl.kind == TimeControl::Kind::MoveTime) {
        return 2 * c.timeControl.moveTime + milliseconds(5000);
    }
    return milliseconds(60000);
}

// Streaks of engine scores, white's view, for the score-based adjudication.
struct ScoreStreaks {
    int white = 0;  // plies in a row that both sides see white winning
    int black = 0;
    int drawn = 0;

    void update(std::optional<int> whiteView, const Adjudication& a) {
        // A move without a score breaks all streaks, so adjudication needs unbroken reports from
        // both engines.
        if (!whiteView) {
            *this = {};
            return;
        }
        white = *whiteView >= a.resignScore ? white + 1 : 0;
        black = *whiteView <= -a.resignScore ? black + 1 : 0;
        drawn = std::abs(*whiteView) <= a.drawScore ? drawn + 1 : 0;
    }
};

std::optional<Verdict> scoreVerdict(const ScoreStreaks& s, const Adjudication& a,
                                    std::size_t gamePlies) {
    if (a.resignMoveCount > 0) {
        // Streaks count plies but the setting counts moves of each side: 3 moves take 6 scores in
        // a row.
        if (s.white >= 2 * a.resignMoveCount) return lossFor(1, "resigns (adjudicated)");
        if (s.black >= 2 * a.resignMoveCount) return lossFor(0, "resigns (adjudicated)");
    }
    // gamePlies includes the opening moves. 78 plies give 78 / 2 + 1 = 40, counted from the
    // opening position whatever move number its FEN carries.
    const bool lateEnough = static_cast<int>(gamePlies / 2 + 1) >= a.drawMoveNumber;
    if (a.drawMoveCount > 0 && lateEnough && s.drawn >= 2 * a.drawMoveCount) {
        return Verdict{Outcome::Draw, "draw by score adjudication"};
    }
    return std::nullopt;
}

}  // namespace

GameRecord playGame(Player& white, Player& black, const Opening& opening,
                    const MatchConfig& config) {
    const std::array<Player*, 2> players = {&white, &black};
    const TimeControl& tc = config.timeControl;
    GameRecord record{white.name, black.name, opening.fen, {}, {}, {}};
    Referee referee;
    std::vector<std::string> moves;
    if (!resetReferee(referee, opening.fen)) throw std::runtime_error("bad opening FEN");
    for (const std::string& text : opening.moves) {
        const auto played = playMove(referee, text);
        if (!played) throw std::runtime_error("bad opening move " + text);
        // The list must hold every move since opening.fen, because each request describes the
        // position by that FEN and these moves.
        moves.push_back(played->uci);
        record.sanMoves.push_back(played->san);
    }

    for (int colour = 0; colour < 2; ++colour) {
        Player& p = *players[colour];
        // A player that cannot begin gets one restart and one more try before it loses.
        if (!beginGame(p, opening.fen, tc) && !(startPlayer(p) && beginGame(p, opening.fen, tc))) {
            record.verdict = lossFor(colour, "does not start a game");
            return record;
        }
    }

    std::array<Clock::duration, 2> left = {tc.base, tc.base};
    const auto gameDeadline = Clock::now() + gameTimeoutFor(config);
    const milliseconds moveTimeout = moveTimeoutFor(config);
    const Adjudication& adj = config.adjudication;
    ScoreStreaks streaks;
    for (int ply = 0;; ++ply) {
        // Tested before the ply limit, so mate on the last allowed ply still counts. ply leaves
        // out the opening moves.
        if (auto v = ruleVerdict(referee)) {
            record.verdict = *v;
            return record;
        }
        if (adj.maxPlies > 0 && ply >= adj.maxPlies) {
            record.verdict = {Outcome::Draw, "draw by the ply limit"};
            return record;
        }
        const int colour = whiteToMove(referee) ? 0 : 1;
        Player& mover = *players[colour];
        const bool clocked = tc.kind == TimeControl::Kind::Clock;
        const auto now = Clock::now();
        const auto moveDeadline = now + (clocked ? left[colour] : moveTimeout);
        const auto inMs = [](Clock::duration d) {
            return std::chrono::duration_cast<milliseconds>(d);
        };
        MoveRequest request{opening.fen,
                            moves,
                            tc,
                            inMs(left[0]),
                            inMs(left[1]),
                            colour == 0,
                            std::min(moveDeadline, gameDeadline)};
        const MoveReply reply = requestMove(mover, request);

        if (reply.status == MoveReply::Status::Timeout) {
            // If the game deadline came first, the mover's clock had not run out: the loss is a
            // stall and lostOnTime stays unset.
            const bool flagFell = clocked && moveDeadline <= gameDeadline;
            if (flagFell) record.lostOnTime = colour;
            record.verdict = lossFor(colour, flagFell ? "loses on time" : "stalls");
            recoverPlayer(mover);
            return record;
        }
        if (reply.status == MoveReply::Status::Disconnected) {
            record.verdict = lossFor(colour, "disconnects");
            // The result can be ignored, as the next playGame starts the player again if beginGame
            // fails.
            startPlayer(mover);
            return record;
        }
        if (reply.status == MoveReply::Status::Resigned) {
            record.verdict = lossFor(colour, "resigns");
            return record;
        }
        if (clocked) {
            left[colour] -= reply.receivedAt - reply.sentAt;
            // Checked before the increment is added: with 50 ms left, a move that took 60 ms loses
            // even if the increment is 100 ms. Exactly 0 left plays on.
            if (left[colour] < Clock::duration::zero()) {
                record.lostOnTime = colour;
                record.verdict = lossFor(colour, "loses on time");
                return record;
            }
            left[colour] += tc.increment;
        }
        const auto played = playMove(referee, reply.move);
        if (!played) {
            record.verdict = lossFor(colour, "plays an illegal move " + reply.move);
            return record;
        }
        moves.push_back(played->uci);
        record.sanMoves.push_back(played->san);

        std::optional<int> whiteView = reply.scoreCp;
        // The reply's score is the mover's view, so +30 from Black becomes -30.
        if (whiteView && colour == 1) whiteView = -*whiteView;
        streaks.update(whiteView, adj);
        if (auto v = scoreVerdict(streaks, adj, moves.size())) {
            record.verdict = *v;
            return record;
        }
    }
}

}  // namespace match
