#include "tools/match/openings.h"

#include <bit>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "chess/fen.h"
#include "chess/side_to_move.h"

namespace match {

namespace {

constexpr int PieceWorth[5] = {1, 3, 3, 5, 9};

int material(const chess::Board& b, int colour) {
    int sum = 0;
    for (int type = chess::Pawn; type < chess::King; ++type) {
        sum += PieceWorth[type] * std::popcount(b.pieces[type] & b.colours[colour]);
    }
    return sum;
}

// FEN from a FEN or EPD line: EPD keeps only the board, side, castling and
// en-passant fields, so the move counters are supplied.
std::string fenOfLine(const std::string& line) {
    std::istringstream in(line);
    std::string fields[6];
    int n = 0;
    while (n < 6 && in >> fields[n]) ++n;
    if (n < 4) return {};
    const auto isNumber = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    std::string fen = fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3];
    if (n == 6 && isNumber(fields[4]) && isNumber(fields[5])) {
        return fen + " " + fields[4] + " " + fields[5];
    }
    return fen + " 0 1";
}

}  // namespace

std::vector<Opening> loadOpenings(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read openings file " + path);
    std::vector<Opening> openings;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        Referee referee;
        const std::string fen = fenOfLine(line.substr(start));
        if (fen.empty() || !resetReferee(referee, fen) || ruleVerdict(referee)) {
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": not a playable position");
        }
        openings.push_back({fen, {}});
    }
    if (openings.empty()) throw std::runtime_error("no positions in " + path);
    return openings;
}

std::vector<Opening> randomOpenings(int count, int plies, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<Opening> openings;
    std::unordered_set<std::uint64_t> seen;
    const std::string start(chess::StartFen);
    for (long attempt = 0; static_cast<int>(openings.size()) < count; ++attempt) {
        if (attempt > 1000L * count + 10000) {
            throw std::runtime_error("cannot find enough distinct balanced openings");
        }
        Referee referee;
        resetReferee(referee, start);
        Opening opening{start, {}};
        bool alive = true;
        for (int ply = 0; ply < plies && alive; ++ply) {
            chess::MoveList list;
            quillorn::generateLegalMoves(list, referee.board);
            // rng() % n rather than a distribution: the same seed must give
            // the same openings with every standard library.
            const chess::Move m = list.move(static_cast<std::uint32_t>(rng() % list.count));
            const auto played = playMove(referee, chess::moveToUci(m));
            opening.moves.push_back(played->uci);
            alive = !ruleVerdict(referee).has_value();
        }
        const chess::Board& b = referee.board;
        if (!alive || material(b, chess::White) != material(b, chess::Black) ||
            !seen.insert(b.key).second) {
            continue;
        }
        openings.push_back(std::move(opening));
    }
    return openings;
}

}  // namespace match
