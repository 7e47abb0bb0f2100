#include "search/tablebase.h"

#include <tbprobe.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "chess/side_to_move.h"

namespace quillorn {
namespace {

// A table file's name is its material, e.g. "KQvKR.rtbw": the kings, 'v' and
// up to five other piece letters.
int piecesOfTableName(std::string_view stem) {
    if (stem.size() < 3 || stem.size() > 9 || stem[0] != 'K') return 0;
    int pieces = 0;
    int kings = 0;
    int sides = 0;
    for (const char c : stem) {
        if (c == 'v') {
            sides += 1;
            continue;
        }
        if (std::string_view("KQRBNP").find(c) == std::string_view::npos) return 0;
        kings += c == 'K' ? 1 : 0;
        pieces += 1;
    }
    return sides == 1 && kings == 2 && stem.find("vK") != std::string_view::npos ? pieces : 0;
}

struct TableFiles {
    std::set<std::string> winDrawLoss;  // names without the extension
    std::set<std::string> distance;
    int largest = 0;  // pieces of the largest win/draw/loss table
};

// The table files the prober will look for in each folder of the path.
TableFiles findTableFiles(const std::string& path) {
    TableFiles found;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        start = end + 1;
        if (folder.empty()) continue;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), last; !error && it != last;
             it.increment(error)) {
            const std::filesystem::path file = it->path();
            const std::string stem = file.stem().string();
            const int pieces = piecesOfTableName(stem);
            if (pieces == 0) continue;
            if (file.extension() == ".rtbw") {
                found.winDrawLoss.insert(stem);
                found.largest = std::max(found.largest, pieces);
            } else if (file.extension() == ".rtbz") {
                found.distance.insert(stem);
            }
        }
    }
    return found;
}

void updateProbePieces(TablebaseSettings& settings) {
    settings.probePieces = std::min(settings.probeLimit, settings.loadedPieces);
}

struct ProbePosition {
    std::uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
    unsigned ep;
    bool whiteToMove;
};

ProbePosition probePosition(const chess::Board& board) {
    return {board.colours[chess::White],
            board.colours[chess::Black],
            board.pieces[chess::King],
            board.pieces[chess::Queen],
            board.pieces[chess::Rook],
            board.pieces[chess::Bishop],
            board.pieces[chess::Knight],
            board.pieces[chess::Pawn],
            board.epSquare == chess::NoSquare ? 0u : static_cast<unsigned>(board.epSquare),
            board.sideToMove == chess::White};
}

bool castlingLeft(const chess::Board& board) {
    return std::any_of(std::begin(board.castling), std::end(board.castling),
                       [](std::uint8_t file) { return file != 8; });
}

bool inReach(const TablebaseSettings& settings, const chess::Board& board) {
    return settings.probePieces != 0 && std::popcount(board.occupied()) <= settings.probePieces &&
           !castlingLeft(board);
}

// The prober's promotion code of a move: 0 none, 1 queen ... 4 knight.
unsigned promotionCode(chess::Move move) {
    return chess::moveType(move) == chess::Promotion
               ? 4u - static_cast<unsigned>(chess::movePromo(move))
               : 0u;
}

// How good a root move's result is for the side to move: higher is better.
int resultRank(unsigned wdl, bool rule50) {
    if (!rule50 && wdl == TB_CURSED_WIN) return TB_WIN;
    if (!rule50 && wdl == TB_BLESSED_LOSS) return TB_LOSS;
    return static_cast<int>(wdl);
}

unsigned probeTable(const ProbePosition& p) {
    return tb_probe_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns,
                        0, 0, p.ep, p.whiteToMove);
}

// A legal position of a table's material, white to move, with no capture or
// promotion to play: the prober reads its table at once, without first
// resolving captures into smaller tables. Pieces go on squares drawn from a
// fixed sequence until such a position comes up.
std::optional<chess::Board> quietPositionOf(std::string_view stem) {
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    const auto nextSquare = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<chess::Square>(seed % 64);
    };
    chess::Board board("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    for (int attempt = 0; attempt < 1000; ++attempt) {
        for (chess::Bitboard left = board.occupied(); left != 0; left &= left - 1) {
            board.removePiece(std::countr_zero(left));
        }
        int colour = chess::White;
        for (const char c : stem) {
            if (c == 'v') {
                colour = chess::Black;
                continue;
            }
            const int type = static_cast<int>(chess::PieceLetters.find(c));
            chess::Square square = nextSquare();
            while (board.mailbox[square] != chess::NoPiece ||
                   (type == chess::Pawn && (square < 8 || square >= 56))) {
                square = nextSquare();
            }
            board.placePiece(chess::pieceCode(colour, type), square);
        }
        if (inCheck(board) ||
            chess::isAttacked(board, board.kingSquare(chess::Black), chess::White) ||
            !hasLegalMove(board)) {
            continue;
        }
        chess::MoveList tactical;
        generateTacticalMoves(tactical, board);
        if (tactical.count == 0) return board;
    }
    return std::nullopt;
}

// Maps the win/draw/loss tables the prober loaded by probing a quiet
// position of each, from this one thread. Stops at the first that cannot be
// read: from then on every probe takes the lock, mapped tables or not.
bool mapAllTables(const std::set<std::string>& stems) {
    for (const std::string& stem : stems) {
        if (piecesOfTableName(stem) > static_cast<int>(TB_LARGEST)) continue;
        const std::optional<chess::Board> board = quietPositionOf(stem);
        if (!board || probeTable(probePosition(*board)) == TB_RESULT_FAILED) return false;
    }
    return true;
}

}  // namespace

std::string loadTablebases(TablebaseSettings& settings, const std::string& path) {
    settings.path = path;
    settings.loadedPieces = 0;
    settings.allTablesMapped = false;
    updateProbePieces(settings);
    // The prober keeps its last tables until it loads others: an empty path
    // only turns the probes off, for the library cannot be probed after it
    // was given an empty path.
    if (path.empty()) return "info string Syzygy tables off\n";
    const TableFiles files = findTableFiles(path);
    if (files.winDrawLoss.empty()) return "info string Syzygy: no tables found in " + path + "\n";
    if (!tb_init(path.c_str())) {
        return "info string ERROR Syzygy: the tables in " + path + " could not be loaded\n";
    }
    settings.loadedPieces = std::min(files.largest, static_cast<int>(TB_LARGEST));
    settings.allTablesMapped = mapAllTables(files.winDrawLoss);
    updateProbePieces(settings);
    return "info string Syzygy: found " + std::to_string(files.winDrawLoss.size()) +
           " win/draw/loss and " + std::to_string(files.distance.size()) +
           " distance-to-zero tables, up to " + std::to_string(settings.loadedPieces) +
           " pieces, in " + path + "\n";
}

void setProbeLimit(TablebaseSettings& settings, int limit) {
    settings.probeLimit = limit;
    updateProbePieces(settings);
}

int tablebaseScore(unsigned wdl, bool rule50, int ply) {
    switch (resultRank(wdl, rule50)) {
        case TB_WIN:
            return TablebaseWin - ply;
        case TB_LOSS:
            return ply - TablebaseWin;
        case TB_CURSED_WIN:
            return 1;
        case TB_BLESSED_LOSS:
            return -1;
        default:
            return 0;
    }
}

bool probeWinDrawLoss(ThreadState& thread, int ply, int& score) {
    const chess::Board& board = thread.board;
    const TablebaseSettings& settings = thread.engine.options.tablebase;
    if (!inReach(settings, board)) return false;
    const ProbePosition p = probePosition(board);
    unsigned wdl = TB_RESULT_FAILED;
    if (settings.allTablesMapped) {
        wdl = probeTable(p);
    } else {
        const std::lock_guard<std::mutex> lock(*settings.prober);
        wdl = probeTable(p);
    }
    if (wdl == TB_RESULT_FAILED) return false;
    thread.tbHits.fetch_add(1, std::memory_order_relaxed);
    score = tablebaseScore(wdl, settings.rule50, ply);
    return true;
}

TableRoot tablebaseRoot(SearchEngine& engine, const chess::MoveList& allowed) {
    TableRoot kept;
    const chess::Board& board = engine.board;
    const TablebaseSettings& settings = engine.options.tablebase;
    if (!inReach(settings, board)) return kept;
    const ProbePosition p = probePosition(board);
    unsigned results[TB_MAX_MOVES];
    unsigned root = TB_RESULT_FAILED;
    {
        const std::lock_guard<std::mutex> lock(*settings.prober);
        root = tb_probe_root(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights,
                             p.pawns, board.halfmoveClock, 0, p.ep, p.whiteToMove, results);
    }
    if (root == TB_RESULT_FAILED) return kept;
    engine.mainThread.tbHits.fetch_add(1, std::memory_order_relaxed);

    // Each allowed move's rank and distance to the next capture or pawn move
    // (from the root, in plies), where the prober gives them.
    struct Ranked {
        chess::Move move;
        int rank;
        unsigned distance;
    };
    std::vector<Ranked> ranked;
    for (int i = 0; i < TB_MAX_MOVES && results[i] != TB_RESULT_FAILED; ++i) {
        const unsigned r = results[i];
        for (std::uint32_t k = 0; k < allowed.count; ++k) {
            const chess::Move move = allowed.move(k);
            if (static_cast<unsigned>(chess::moveFrom(move)) == TB_GET_FROM(r) &&
                static_cast<unsigned>(chess::moveTo(move)) == TB_GET_TO(r) &&
                promotionCode(move) == TB_GET_PROMOTES(r)) {
                ranked.push_back({move, resultRank(TB_GET_WDL(r), settings.rule50), TB_GET_DTZ(r)});
            }
        }
    }
    if (ranked.empty()) return kept;
    const int best =
        std::max_element(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            return a.rank < b.rank;
        })->rank;
    // A win is made sure by always shortening the way to the next zeroing
    // move; a loss is made to last as long as the tables allow.
    const bool byDistance = best == TB_WIN || best == TB_LOSS;
    unsigned distance = best == TB_WIN ? ~0u : 0u;
    for (const Ranked& r : ranked) {
        if (r.rank != best) continue;
        distance = best == TB_WIN ? std::min(distance, r.distance) : std::max(distance, r.distance);
    }
    for (const Ranked& r : ranked) {
        if (r.rank == best && (!byDistance || r.distance == distance)) kept.moves.push(r.move);
    }
    kept.result = best == TB_WIN    ? RootResult::Win
                  : best == TB_LOSS ? RootResult::Loss
                                    : RootResult::Draw;
    return kept;
}

std::uint64_t tablebaseHits(const SearchEngine& engine) {
    std::uint64_t hits = engine.mainThread.tbHits.load(std::memory_order_relaxed);
    for (const auto& helper : engine.helpers)
        hits += helper->tbHits.load(std::memory_order_relaxed);
    return hits;
}

}  // namespace quillorn
