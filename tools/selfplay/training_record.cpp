#include "tools/selfplay/training_record.h"

#include <algorithm>
#include <bit>

namespace quillorn::selfplay {

PackedPosition packPosition(const chess::Board& board, int score, int ply, bool quiet) {
    PackedPosition p{};
    p.occupancy = board.occupied();
    int index = 0;
    for (chess::Bitboard rest = p.occupancy; rest != 0; rest &= rest - 1, ++index) {
        const int code = board.mailbox[std::countr_zero(rest)];
        p.pieces[index / 2] |= static_cast<std::uint8_t>(code << (4 * (index % 2)));
    }
    p.score = static_cast<std::int16_t>(std::clamp(score, -ScoreCap, ScoreCap));
    p.info = static_cast<std::uint16_t>(std::min(ply, 1023) | (board.sideToMove << 10) |
                                        (quiet ? 1 << 11 : 0));
    return p;
}

void setResult(PackedPosition& p, GameResult result) {
    p.info = static_cast<std::uint16_t>((p.info & 0x0FFF) | (static_cast<int>(result) << 12));
}

std::array<std::uint8_t, 64> unpackMailbox(const PackedPosition& p) {
    std::array<std::uint8_t, 64> mailbox;
    mailbox.fill(chess::NoPiece);
    int index = 0;
    for (std::uint64_t rest = p.occupancy; rest != 0; rest &= rest - 1, ++index) {
        mailbox[std::countr_zero(rest)] = (p.pieces[index / 2] >> (4 * (index % 2))) & 15;
    }
    return mailbox;
}

void unpackToBoard(const PackedPosition& p, chess::Board& board) {
    for (chess::Bitboard rest = board.occupied(); rest != 0; rest &= rest - 1) {
        board.removePiece(std::countr_zero(rest));
    }
    const auto mailbox = unpackMailbox(p);
    for (int sq = 0; sq < 64; ++sq) {
        if (mailbox[sq] != chess::NoPiece) board.placePiece(mailbox[sq], sq);
    }
    board.sideToMove = static_cast<std::uint8_t>(sideToMoveOf(p));
}

}  // namespace quillorn::selfplay
