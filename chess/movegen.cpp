#include "chess/movegen.h"

namespace chess {

namespace {

constexpr Bitboard Rank4 = Rank1 << 24;
constexpr Bitboard Rank5 = Rank1 << 32;

// Appends moves straight into the list's slots; the count is written once at
// the end, so stores to the slots never force it to be reloaded.
class ListSink {
  public:
    explicit ListSink(MoveList& list) : list_(list), out_(list.moves) {}
    ~ListSink() { list_.count = static_cast<std::uint32_t>(out_ - list_.moves); }
    ListSink(const ListSink&) = delete;
    ListSink& operator=(const ListSink&) = delete;

    bool add(Move m) {
        *out_++ = m;
        return false;
    }
    bool addTargets(Square from, Bitboard targets) {
        while (targets) *out_++ = makeMoveCode(from, popLsb(targets));
        return false;
    }
    // Targets of pawn moves that all came the same step `delta` from their origin.
    bool addPawnMoves(Bitboard targets, int delta) {
        while (targets) {
            const Square to = popLsb(targets);
            *out_++ = makeMoveCode(to - delta, to);
        }
        return false;
    }
    bool addPromotions(Bitboard targets, int delta) {
        while (targets) {
            const Square to = popLsb(targets);
            for (int promo = Queen - Knight; promo >= 0; --promo)
                *out_++ = makeMoveCode(to - delta, to, Promotion, promo);
        }
        return false;
    }
    static Bitboard kingTargets(Bitboard targets) { return targets; }

  private:
    MoveList& list_;
    std::uint32_t* out_;
};

// Keeps only captures (en passant included) and promotions, in the order the
// full generation lists them: the same moves as filtering its list.
class TacticalSink {
  public:
    TacticalSink(MoveList& list, Bitboard them) : all_(list), them_(them) {}

    bool add(Move m) {
        if (moveType(m) == EnPassant || (moveType(m) != Castling && (them_ & squareBit(moveTo(m)))))
            all_.add(m);
        return false;
    }
    bool addTargets(Square from, Bitboard targets) {
        return all_.addTargets(from, targets & them_);
    }
    bool addPawnMoves(Bitboard targets, int delta) {
        return all_.addPawnMoves(targets & them_, delta);
    }
    bool addPromotions(Bitboard targets, int delta) { return all_.addPromotions(targets, delta); }
    Bitboard kingTargets(Bitboard targets) const { return targets & them_; }

  private:
    ListSink all_;
    Bitboard them_;
};

// Keeps the moves TacticalSink drops: non-captures other than promotions,
// castling included, in the order the full generation lists them.
class QuietSink {
  public:
    QuietSink(MoveList& list, Bitboard them) : all_(list), them_(them) {}

    bool add(Move m) {
        if (moveType(m) == Castling || (moveType(m) == Normal && !(them_ & squareBit(moveTo(m)))))
            all_.add(m);
        return false;
    }
    bool addTargets(Square from, Bitboard targets) {
        return all_.addTargets(from, targets & ~them_);
    }
    bool addPawnMoves(Bitboard targets, int delta) {
        return all_.addPawnMoves(targets & ~them_, delta);
    }
    static bool addPromotions(Bitboard, int) { return false; }
    Bitboard kingTargets(Bitboard targets) const { return targets & ~them_; }

  private:
    ListSink all_;
    Bitboard them_;
};

// Answers "is there any move?" and stops the generator at the first one.
struct AnySink {
    bool add(Move) { return true; }
    bool addTargets(Square, Bitboard targets) { return targets != 0; }
    bool addPawnMoves(Bitboard targets, int) { return targets != 0; }
    bool addPromotions(Bitboard targets, int) { return targets != 0; }
    static Bitboard kingTargets(Bitboard targets) { return targets; }
};

template <Color Us>
constexpr Color opponent() {
    return Us == White ? Black : White;
}

// Whether the opponent attacks s with the board occupied by occ.
template <Color Us>
[[gnu::always_inline]] inline bool attackedByThem(const Board& b, Square s, Bitboard occ) {
    const Bitboard them = b.colours[opponent<Us>()];
    return ((PawnAttacks[Us][s] & b.pieces[Pawn]) | (KnightAttacks[s] & b.pieces[Knight]) |
            (KingAttacks[s] & b.pieces[King])) &
               them ||
           (bishopAttacks(s, occ) & (b.pieces[Bishop] | b.pieces[Queen]) & them) ||
           (rookAttacks(s, occ) & (b.pieces[Rook] | b.pieces[Queen]) & them);
}

template <Color Us>
Square castlingRookSquare(const Board& b, int right) {
    return makeSquare(b.castling[right], Us == White ? 0 : 7);
}

// Whether the squares the king crosses and lands on when castling are free
// of attack; the caller has made sure it is not in check. The castling rook
// leaves its square, so in chess960 it must not count as shielding one of
// them (standard rooks on the corners never stand in such a line).
template <Color Us>
bool castlingWalkIsSafe(const Board& b, int right, Square ksq, Bitboard occ) {
    const Square kingTo = makeSquare((right & 1) ? 2 : 6, Us == White ? 0 : 7);
    const Bitboard withoutRook = occ ^ squareBit(castlingRookSquare<Us>(b, right));
    Bitboard walk = Between[ksq][kingTo] | squareBit(kingTo);
    while (walk) {
        if (attackedByThem<Us>(b, popLsb(walk), withoutRook)) return false;
    }
    return true;
}

// Castling out of check is legal when the right is held, the squares between
// king and rook and both destinations are empty, and the king's walk is safe.
template <Color Us>
inline bool castlingAllowed(const Board& b, int right, Square ksq, Bitboard occ) {
    return b.castling[right] != 8 && !(b.castlingPaths[right] & occ) &&
           castlingWalkIsSafe<Us>(b, right, ksq, occ);
}

template <Color Us, class Sink>
bool generate(const Board& b, int pieceMask, Sink& sink) {
    constexpr Color Them = opponent<Us>();
    constexpr int Up = Us == White ? 8 : -8;
    constexpr int West = Us == White ? 7 : -9;
    constexpr int East = Us == White ? 9 : -7;
    constexpr Bitboard LastRank = Us == White ? Rank8 : Rank1;
    constexpr Bitboard DoublePushRank = Us == White ? Rank4 : Rank5;

    const Bitboard us = b.colours[Us];
    const Bitboard them = b.colours[Them];
    const Bitboard occ = us | them;
    const Square ksq = b.kingSquare(Us);
    const Bitboard theirRooks = (b.pieces[Rook] | b.pieces[Queen]) & them;
    const Bitboard theirBishops = (b.pieces[Bishop] | b.pieces[Queen]) & them;

    const Bitboard checkers =
        (((KnightAttacks[ksq] & b.pieces[Knight]) | (PawnAttacks[Us][ksq] & b.pieces[Pawn])) &
         them) |
        (rookAttacks(ksq, occ) & theirRooks) | (bishopAttacks(ksq, occ) & theirBishops);

    if (pieceMask & pieceMaskBit(King)) {
        const Bitboard withoutKing = occ ^ squareBit(ksq);
        Bitboard targets = sink.kingTargets(KingAttacks[ksq] & ~us);
        while (targets) {
            const Square to = popLsb(targets);
            if (!attackedByThem<Us>(b, to, withoutKing) && sink.add(makeMoveCode(ksq, to)))
                return true;
        }
        if (!checkers) {
            for (int right = 2 * Us; right < 2 * Us + 2; ++right) {
                if (castlingAllowed<Us>(b, right, ksq, occ) &&
                    sink.add(makeMoveCode(ksq, castlingRookSquare<Us>(b, right), Castling)))
                    return true;
            }
        }
    }
    if (moreThanOne(checkers)) return false;

    // A piece pinned to the king may move only along the pinning line.
    Bitboard pinned = 0;
    Bitboard snipers = (RookRays[ksq] & theirRooks) | (BishopRays[ksq] & theirBishops);
    while (snipers) {
        const Bitboard blockers = Between[ksq][popLsb(snipers)] & occ;
        if (blockers && !moreThanOne(blockers)) pinned |= blockers & us;
    }

    // Non-king moves must capture the checker or block its line.
    const Bitboard checkMask = checkers ? Between[ksq][lsb(checkers)] | checkers : ~Bitboard{0};
    const Bitboard targetMask = ~us & checkMask;
    // In check, a pinned piece can never help: its line and the check line
    // meet only at the king.
    const Bitboard movable = checkers ? us & ~pinned : us;

    if (pieceMask & pieceMaskBit(Pawn)) {
        const Bitboard pawns = b.pieces[Pawn] & movable;
        const Bitboard empty = ~occ;
        const Bitboard free = pawns & ~pinned;
        Bitboard single = pushForward<Us>(free) & empty;
        Bitboard twice = pushForward<Us>(single) & empty & DoublePushRank;
        Bitboard west = captureWest<Us>(free) & them;
        Bitboard east = captureEast<Us>(free) & them;
        // Each target set holds one origin per target, so a pinned pawn's
        // moves along its line can join the sets of the free pawns.
        Bitboard pinnedPawns = pawns & pinned;
        while (pinnedPawns) {
            const Square from = popLsb(pinnedPawns);
            const Bitboard line = Line[ksq][from];
            const Bitboard bit = squareBit(from);
            const Bitboard step = pushForward<Us>(bit) & empty & line;
            single |= step;
            twice |= pushForward<Us>(step) & empty & DoublePushRank;
            west |= captureWest<Us>(bit) & them & line;
            east |= captureEast<Us>(bit) & them & line;
        }
        single &= checkMask;
        twice &= checkMask;
        west &= checkMask;
        east &= checkMask;

        if (sink.addPawnMoves(single & ~LastRank, Up) || sink.addPawnMoves(twice, 2 * Up) ||
            sink.addPawnMoves(west & ~LastRank, West) ||
            sink.addPawnMoves(east & ~LastRank, East) ||
            sink.addPromotions(single & LastRank, Up) ||
            sink.addPromotions(west & LastRank, West) || sink.addPromotions(east & LastRank, East))
            return true;

        if (b.epSquare != NoSquare) {
            const Square ep = b.epSquare;
            const Square victim = ep - Up;
            Bitboard capturers = PawnAttacks[Them][ep] & b.pieces[Pawn] & us;
            while (capturers) {
                const Square from = popLsb(capturers);
                // Two pawns leave the capturer's rank at once, so replay the
                // king's lines on the occupancy after the capture.
                const Bitboard after = (occ ^ squareBit(from) ^ squareBit(victim)) | squareBit(ep);
                const bool exposed = (rookAttacks(ksq, after) & theirRooks) ||
                                     (bishopAttacks(ksq, after) & theirBishops) ||
                                     (checkers & ~squareBit(victim) & ~theirRooks & ~theirBishops);
                if (!exposed && sink.add(makeMoveCode(from, ep, EnPassant))) return true;
            }
        }
    }

    if (pieceMask & pieceMaskBit(Knight)) {
        Bitboard knights = b.pieces[Knight] & movable & ~pinned;
        while (knights) {
            const Square from = popLsb(knights);
            if (sink.addTargets(from, KnightAttacks[from] & targetMask)) return true;
        }
    }

    const auto sliders = [&](int type, auto attacks) {
        Bitboard pieces = b.pieces[type] & movable;
        while (pieces) {
            const Square from = popLsb(pieces);
            Bitboard targets = attacks(from, occ) & targetMask;
            if (pinned & squareBit(from)) targets &= Line[ksq][from];
            if (sink.addTargets(from, targets)) return true;
        }
        return false;
    };
    if ((pieceMask & pieceMaskBit(Bishop)) &&
        sliders(Bishop, [](Square s, Bitboard o) { return bishopAttacks(s, o); }))
        return true;
    if ((pieceMask & pieceMaskBit(Rook)) &&
        sliders(Rook, [](Square s, Bitboard o) { return rookAttacks(s, o); }))
        return true;
    return (pieceMask & pieceMaskBit(Queen)) &&
           sliders(Queen, [](Square s, Bitboard o) { return queenAttacks(s, o); });
}

// Whether the non-king move from -> to (capturing whatever stands on to)
// leaves the own king unattacked.
template <Color Us>
bool keepsKingSafe(const Board& b, Square from, Square to) {
    const Bitboard after = (b.occupied() ^ squareBit(from)) | squareBit(to);
    const Square ksq = b.kingSquare(Us);
    return !(attackersTo(b, ksq, after) & b.colours[opponent<Us>()] & ~squareBit(to));
}

}  // namespace

template <Color Us>
void generateLegalMoves(MoveList& list, const Board& b, int pieceMask) {
    ListSink sink(list);
    generate<Us>(b, pieceMask, sink);
}

template <Color Us>
void generateTacticalMoves(MoveList& list, const Board& b) {
    TacticalSink sink(list, b.colours[opponent<Us>()]);
    generate<Us>(b, AllPieces, sink);
}

template <Color Us>
void generateQuietMoves(MoveList& list, const Board& b) {
    QuietSink sink(list, b.colours[opponent<Us>()]);
    generate<Us>(b, AllPieces, sink);
}

template <Color Us>
bool hasLegalMove(const Board& b, int pieceMask) {
    AnySink sink;
    return generate<Us>(b, pieceMask, sink);
}

template <Color Us>
bool isLegal(const Board& b, Move m) {
    constexpr Color Them = opponent<Us>();
    constexpr int Up = Us == White ? 8 : -8;
    constexpr int LastRank = Us == White ? 7 : 0;
    constexpr int StartRank = Us == White ? 1 : 6;

    const Square from = moveFrom(m);
    const Square to = moveTo(m);
    const int piece = b.mailbox[from];
    if (piece == NoPiece || colourOf(piece) != Us) return false;
    const int type = typeOf(piece);
    const Bitboard us = b.colours[Us];
    const Bitboard them = b.colours[Them];
    const Bitboard occ = us | them;
    const Bitboard toBit = squareBit(to);
    if (moveType(m) != Promotion && movePromo(m) != 0) return false;

    switch (moveType(m)) {
        case Castling: {
            if (type != King) return false;
            for (int right = 2 * Us; right < 2 * Us + 2; ++right) {
                if (b.castling[right] != 8 && to == castlingRookSquare<Us>(b, right))
                    return !attackedByThem<Us>(b, from, occ) &&
                           castlingAllowed<Us>(b, right, from, occ);
            }
            return false;
        }
        case EnPassant: {
            if (type != Pawn || to != b.epSquare || !(PawnAttacks[Us][from] & toBit)) return false;
            const Square victim = to - Up;
            const Bitboard after = (occ ^ squareBit(from) ^ squareBit(victim)) | toBit;
            return !(attackersTo(b, b.kingSquare(Us), after) & them & ~squareBit(victim));
        }
        case Promotion:
        case Normal: {
            if (to == from || (us & toBit)) return false;
            if (moveType(m) == Promotion && type != Pawn) return false;
            if (type == King) {
                if (!(KingAttacks[from] & toBit)) return false;
                return !(attackersTo(b, to, occ ^ squareBit(from)) & them);
            }
            if (type == Pawn) {
                if ((rankOf(to) == LastRank) != (moveType(m) == Promotion)) return false;
                const bool push = to == from + Up && !(occ & toBit);
                const bool doublePush = rankOf(from) == StartRank && to == from + 2 * Up &&
                                        !(occ & (toBit | squareBit(from + Up)));
                const bool capture = (PawnAttacks[Us][from] & them & toBit) != 0;
                if (!push && !doublePush && !capture) return false;
            } else {
                const Bitboard reach = type == Knight   ? KnightAttacks[from]
                                       : type == Bishop ? bishopAttacks(from, occ)
                                       : type == Rook   ? rookAttacks(from, occ)
                                                        : queenAttacks(from, occ);
                if (!(reach & toBit)) return false;
            }
            return keepsKingSafe<Us>(b, from, to);
        }
    }
    return false;
}

template void generateLegalMoves<White>(MoveList&, const Board&, int);
template void generateLegalMoves<Black>(MoveList&, const Board&, int);
template void generateTacticalMoves<White>(MoveList&, const Board&);
template void generateTacticalMoves<Black>(MoveList&, const Board&);
template void generateQuietMoves<White>(MoveList&, const Board&);
template void generateQuietMoves<Black>(MoveList&, const Board&);
template bool hasLegalMove<White>(const Board&, int);
template bool hasLegalMove<Black>(const Board&, int);
template bool isLegal<White>(const Board&, Move);
template bool isLegal<Black>(const Board&, Move);

}  // namespace chess
