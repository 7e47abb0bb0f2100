#include "tests/fuzz/board_invariants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chess/side_to_move.h"
#include "uci/commands.h"

namespace quillorn::fuzz {

void require(bool ok, std::string_view what, const chess::Board* board) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
    if (board != nullptr) std::fprintf(stderr, "position: %s\n", chess::toFen(*board).c_str());
    std::abort();
}

namespace {

// The path of a right that is gone is never read again, so only held rights
// must agree.
bool heldCastlingPathsMatch(const chess::Board& a, const chess::Board& b) {
    for (int right = 0; right < 4; ++right) {
        if (a.castling[right] != 8 && a.castlingPaths[right] != b.castlingPaths[right])
            return false;
    }
    return true;
}

}  // namespace

bool samePosition(const chess::Board& a, const chess::Board& b) {
    return std::equal(std::begin(a.pieces), std::end(a.pieces), std::begin(b.pieces)) &&
           std::equal(std::begin(a.colours), std::end(a.colours), std::begin(b.colours)) &&
           std::memcmp(a.mailbox, b.mailbox, sizeof a.mailbox) == 0 && a.key == b.key &&
           std::memcmp(a.castling, b.castling, sizeof a.castling) == 0 &&
           a.sideToMove == b.sideToMove && a.epSquare == b.epSquare &&
           a.halfmoveClock == b.halfmoveClock && a.chess960 == b.chess960 &&
           heldCastlingPathsMatch(a, b);
}

namespace {

bool sameEntry(const chess::HistoryEntry& a, const chess::HistoryEntry& b) {
    return a.key == b.key && std::memcmp(a.castling, b.castling, sizeof a.castling) == 0 &&
           a.epSquare == b.epSquare && a.halfmoveClock == b.halfmoveClock &&
           a.captured == b.captured && a.move == b.move;
}

void requireMailboxMatchesBitboards(const chess::Board& b) {
    for (chess::Square s = 0; s < 64; ++s) {
        const chess::Bitboard bit = chess::squareBit(s);
        const int piece = b.mailbox[s];
        require(piece <= chess::NoPiece, "mailbox holds a valid code", &b);
        for (int type = chess::Pawn; type <= chess::King; ++type) {
            const bool expected = piece != chess::NoPiece && chess::typeOf(piece) == type;
            require(((b.pieces[type] & bit) != 0) == expected, "piece bitboards match mailbox", &b);
        }
        for (int colour = chess::White; colour <= chess::Black; ++colour) {
            const bool expected = piece != chess::NoPiece && chess::colourOf(piece) == colour;
            require(((b.colours[colour] & bit) != 0) == expected, "colour bitboards match mailbox",
                    &b);
        }
    }
}

// The rights a board may hold: king and rook still on their home squares,
// which in chess960 are anywhere on the first rank, the rook on the right's
// side of the king.
void requireCastlingRightsStand(const chess::Board& b) {
    for (int right = 0; right < 4; ++right) {
        if (b.castling[right] == 8) continue;
        const int colour = right / 2;
        const int rank = colour == chess::White ? 0 : 7;
        const chess::Square king = b.kingSquare(colour);
        const int rookFile = b.castling[right];
        const bool kingSide = (right & 1) == 0;
        if (b.chess960) {
            require(
                rookFile < 8 && chess::rankOf(king) == rank &&
                    (kingSide ? rookFile > chess::fileOf(king) : rookFile < chess::fileOf(king)),
                "castling rook on the first rank, on its side of the king", &b);
        } else {
            require(rookFile == (kingSide ? 7 : 0), "castling rook file", &b);
            require(king == chess::makeSquare(4, rank), "castling king on the e-file", &b);
        }
        require(
            b.mailbox[chess::makeSquare(rookFile, rank)] == chess::pieceCode(colour, chess::Rook),
            "castling right without its rook at home", &b);
    }
}

// Kept only behind a pawn that just made a double step, with a pawn of the
// side to move ready to take.
void requireEnPassantSquareStands(const chess::Board& b) {
    if (b.epSquare == chess::NoSquare) return;
    require(b.epSquare >= 0 && b.epSquare < 64, "en-passant square on the board", &b);
    const int us = b.sideToMove;
    const chess::Square ep = b.epSquare;
    require(chess::rankOf(ep) == (us == chess::White ? 5 : 2), "en-passant rank", &b);
    const int forward = us == chess::White ? 8 : -8;
    require(b.mailbox[ep - forward] == chess::pieceCode(us ^ 1, chess::Pawn) &&
                b.mailbox[ep] == chess::NoPiece && b.mailbox[ep + forward] == chess::NoPiece,
            "en-passant square behind a pawn that just moved two squares", &b);
    require((chess::PawnAttacks[us ^ 1][ep] & b.pieces[chess::Pawn] & b.colours[us]) != 0,
            "en-passant square kept only when a pawn can take", &b);
}

void requireSoundShape(const chess::Board& b) {
    requireMailboxMatchesBitboards(b);
    for (int colour = chess::White; colour <= chess::Black; ++colour) {
        require(chess::popCount(b.pieces[chess::King] & b.colours[colour]) == 1, "one king each",
                &b);
    }
    require((b.pieces[chess::Pawn] & (chess::Rank1 | chess::Rank8)) == 0,
            "no pawn on the first or last rank", &b);
    require(b.sideToMove <= chess::Black, "side to move is a colour", &b);
    require(!chess::isAttacked(b, b.kingSquare(b.sideToMove ^ 1), b.sideToMove),
            "the side that just moved is not in check", &b);
    require(b.key == chess::computeKey(b), "incremental key matches a fresh computation", &b);
    requireCastlingRightsStand(b);
    requireEnPassantSquareStands(b);
}

}  // namespace

bool sameBoard(const chess::Board& a, const chess::Board& b) {
    return samePosition(a, b) && a.plyCount == b.plyCount && a.fen == b.fen &&
           std::equal(std::begin(a.castlingPaths), std::end(a.castlingPaths),
                      std::begin(b.castlingPaths)) &&
           std::equal(a.history.begin(), a.history.end(), b.history.begin(), b.history.end(),
                      sameEntry);
}

void requireSoundPosition(const chess::Board& board) {
    requireSoundShape(board);
    const std::string fen = chess::toFen(board);
    chess::Board reread(chess::StartFen, board.chess960);
    require(chess::setFen(reread, fen), "the board's own FEN is accepted", &board);
    require(chess::toFen(reread) == fen, "the board's own FEN round-trips", &board);
    require(samePosition(reread, board), "the board's own FEN reads back the same position",
            &board);
}

void requireConsistentHistory(const chess::Board& board) {
    chess::Board replay = board;
    while (!replay.history.empty()) {
        const auto move = static_cast<chess::Move>(replay.history.back().move);
        if (move == chess::NullMoveCode) {
            chess::unmakeNullMove(replay);
        } else {
            chess::unmakeMove(replay, move);
            require(isLegal(replay, move), "every recorded move was legal", &replay);
        }
        requireSoundShape(replay);
    }
    chess::Board start(chess::StartFen, board.chess960);
    require(chess::setFen(start, board.fen), "the board's FEN text is usable", &board);
    require(samePosition(start, replay) && start.plyCount == replay.plyCount,
            "taking back the history reaches the FEN's position", &replay);
}

void requirePerftTwoAgrees(const chess::Board& board) {
    chess::Board work = board;
    chess::MoveList list;
    generateLegalMoves(list, work);
    require(hasLegalMove(work) == (list.count > 0), "hasLegalMove agrees with generation", &work);
    std::uint64_t leaves = 0;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const chess::Move move = list.move(i);
        chess::makeMove(work, move);
        requireSoundPosition(work);
        chess::MoveList replies;
        generateLegalMoves(replies, work);
        require(hasLegalMove(work) == (replies.count > 0), "hasLegalMove agrees after a move",
                &work);
        leaves += replies.count;
        chess::unmakeMove(work, move);
        require(sameBoard(work, board), "unmakeMove restores every field", &board);
    }
    require(leaves == countLeaves(work, 2), "perft 2 is the sum of perft 1 over the children",
            &board);
}

void requireLegalityAgrees(const chess::Board& board) {
    chess::MoveList list;
    generateLegalMoves(list, board);
    std::vector<chess::Move> generated;
    for (std::uint32_t i = 0; i < list.count; ++i) generated.push_back(list.move(i));
    std::sort(generated.begin(), generated.end());
    require(std::adjacent_find(generated.begin(), generated.end()) == generated.end(),
            "no move is generated twice", &board);

    std::uint32_t accepted = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto move = static_cast<chess::Move>(code);
        if (!isLegal(board, move)) continue;
        ++accepted;
        require(std::binary_search(generated.begin(), generated.end(), move),
                "isLegal accepts only generated moves", &board);
    }
    require(accepted == list.count, "isLegal accepts every generated move", &board);
    for (const chess::Move move : generated) {
        require(chess::parseUciMove(board, chess::moveToUci(move, board.chess960)) == move,
                "a generated move prints and parses back to itself", &board);
    }
}

}  // namespace quillorn::fuzz
