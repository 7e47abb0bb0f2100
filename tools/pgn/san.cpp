/*
 * Converts between legal moves and SAN with a single set of spelling rules. toSan builds the text
 * from the board before the move, then plays the move on a copy to find the check or mate mark.
 * fromSan does no parsing of squares: it normalizes the input, spells out each legal move with
 * toSan and returns the one that matches.
 */
#include "tools/pgn/san.h"

#include <cctype>

#include "chess/makemove.h"
#include "chess/side_to_move.h"

namespace pgn {

namespace {

// Indexed by chess::typeOf, so the order must follow the piece type numbering.
constexpr char PieceLetter[6] = {'P', 'N', 'B', 'R', 'Q', 'K'};
constexpr char PromoLetter[4] = {'N', 'B', 'R', 'Q'};

// Squares count along the ranks from a1 = 0: 57 gives file 57 % 8 = 1, 'b', and rank 57 / 8 = 7,
// '8'.
char fileChar(chess::Square s) {
    return static_cast<char>('a' + s % 8);
}
char rankChar(chess::Square s) {
    return static_cast<char>('1' + s / 8);
}

// File, rank or both of the origin when another piece of the same kind
// could also reach the destination.
std::string disambiguation(const chess::Board& b, chess::Move move) {
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    chess::MoveList list;
    quillorn::generateLegalMoves(list, b);
    bool rival = false;
    bool sameFile = false;
    bool sameRank = false;
    // Rivals come from the legal moves, so a pinned piece that cannot go to the square forces no
    // disambiguation. The two flags may be set by different rivals.
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const chess::Move other = list.move(i);
        const chess::Square otherFrom = chess::moveFrom(other);
        if (chess::moveTo(other) != to || otherFrom == from ||
            chess::moveType(other) == chess::Castling || b.mailbox[otherFrom] != b.mailbox[from]) {
            continue;
        }
        rival = true;
        sameFile |= otherFrom % 8 == from % 8;
        sameRank |= otherFrom / 8 == from / 8;
    }
    if (!rival) return {};
    // The file is preferred: knights on b1 and f3 give "Nbd2". Rooks on a1 and a5 share the file,
    // so the rank decides: "R1a3".
    if (!sameFile) return {fileChar(from)};
    if (!sameRank) return {rankChar(from)};
    return {fileChar(from), rankChar(from)};
}

}  // namespace

std::string toSan(const chess::Board& board, chess::Move move) {
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    const int type = chess::moveType(move);
    std::string san;
    if (type == chess::Castling) {
        san = to % 8 > from % 8 ? "O-O" : "O-O-O";
    } else {
        const int piece = chess::typeOf(board.mailbox[from]);
        // The destination is empty in an en-passant capture, so the move type has to be tested
        // too.
        const bool capture = board.mailbox[to] != chess::NoPiece || type == chess::EnPassant;
        if (piece == chess::Pawn) {
            if (capture) san = {fileChar(from), 'x'};
        } else {
            san = PieceLetter[piece] + disambiguation(board, move);
            if (capture) san += 'x';
        }
        san += fileChar(to);
        san += rankChar(to);
        if (type == chess::Promotion) {
            san += '=';
            san += PromoLetter[chess::movePromo(move)];
        }
    }
    // Stalemate gets no mark, since the lack of legal moves is looked at only when in check.
    chess::Board after = board;
    chess::makeMove(after, move);
    if (quillorn::inCheck(after)) san += quillorn::hasLegalMove(after) ? '+' : '#';
    return san;
}

chess::Move fromSan(const chess::Board& board, std::string_view text) {
    const auto bare = [](std::string san) {
        while (!san.empty() && (san.back() == '+' || san.back() == '#')) san.pop_back();
        return san;
    };
    // "exd6e.p." and "exd6e.p.+": the en-passant suffix written onto the move.
    std::string_view plain = text;
    while (!plain.empty() && (plain.back() == '+' || plain.back() == '#')) plain.remove_suffix(1);
    // Marks are stripped first so that "e.p." is found at the end of "exd6e.p.+" as well.
    if (plain.size() > 4 && plain.ends_with("e.p.")) text = plain.substr(0, plain.size() - 4);
    std::string wanted = bare(std::string(text));
    if (wanted == "0-0") wanted = "O-O";
    if (wanted == "0-0-0") wanted = "O-O-O";
    // "e8Q" for "e8=Q"
    if (wanted.size() >= 3 && std::string_view("NBRQ").find(wanted.back()) != std::string::npos &&
        std::isdigit(static_cast<unsigned char>(wanted[wanted.size() - 2]))) {
        const char piece = wanted.back();
        wanted.back() = '=';
        wanted += piece;
    }
    chess::MoveList list;
    quillorn::generateLegalMoves(list, board);
    for (std::uint32_t i = 0; i < list.count; ++i) {
        // The comparison is exact, so the text must carry the same disambiguation and 'x' that
        // toSan writes.
        if (bare(toSan(board, list.move(i))) == wanted) return list.move(i);
    }
    return chess::NoMove;
}

}  // namespace pgn
