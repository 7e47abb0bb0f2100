#include "chess/attacks.h"

namespace chess {

namespace {

constexpr std::array<std::array<int, 2>, 4> RookDirections{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
constexpr std::array<std::array<int, 2>, 4> BishopDirections{{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

// Slider attacks walked square by square: each ray stops at the first
// occupied square, which is included.
constexpr Bitboard walkRays(Square s, Bitboard occ,
                            const std::array<std::array<int, 2>, 4>& directions) {
    Bitboard attacks = 0;
    for (const auto& [df, dr] : directions) {
        int f = fileOf(s) + df;
        int r = rankOf(s) + dr;
        while (f >= 0 && f < 8 && r >= 0 && r < 8) {
            const Bitboard bit = squareBit(makeSquare(f, r));
            attacks |= bit;
            if (occ & bit) break;
            f += df;
            r += dr;
        }
    }
    return attacks;
}

constexpr std::array<Bitboard, 64> rayTable(const std::array<std::array<int, 2>, 4>& directions) {
    std::array<Bitboard, 64> table{};
    for (Square s = 0; s < 64; ++s) table[s] = walkRays(s, 0, directions);
    return table;
}

// Fills the entry of every pair of distinct squares that share a rank, file
// or diagonal; `entry` gets both squares, the directions and a's rays.
template <typename Entry>
constexpr SquarePairTable alignedPairTable(Entry entry) {
    SquarePairTable table{};
    for (Square a = 0; a < 64; ++a) {
        for (const auto* directions : {&RookDirections, &BishopDirections}) {
            const Bitboard rays = walkRays(a, 0, *directions);
            for (Square b = 0; b < 64; ++b) {
                if (a != b && (rays & squareBit(b))) table[a][b] = entry(a, b, *directions, rays);
            }
        }
    }
    return table;
}

constexpr SquarePairTable buildBetween() {
    return alignedPairTable([](Square a, Square b, const auto& directions, Bitboard) {
        return walkRays(a, squareBit(b), directions) & walkRays(b, squareBit(a), directions);
    });
}

constexpr SquarePairTable buildLine() {
    return alignedPairTable([](Square a, Square b, const auto& directions, Bitboard rays) {
        return (rays & walkRays(b, 0, directions)) | squareBit(a) | squareBit(b);
    });
}

// Relevant occupancy: the rays without their last square, since a piece on
// the board's edge never hides anything behind it.
Bitboard relevantMask(Square s, const std::array<std::array<int, 2>, 4>& directions) {
    Bitboard mask = 0;
    for (const auto& [df, dr] : directions) {
        int f = fileOf(s) + df;
        int r = rankOf(s) + dr;
        while (f + df >= 0 && f + df < 8 && r + dr >= 0 && r + dr < 8) {
            mask |= squareBit(makeSquare(f, r));
            f += df;
            r += dr;
        }
    }
    return mask;
}

// Magic multipliers, one per square (a1 first), found offline by trial over
// sparse random numbers; each maps every relevant occupancy of its square to
// a slot holding the right attack set (the tests check all of them).
constexpr std::array<Bitboard, 64> RookMagics{
    0x008000908064C000ULL, 0x0040200040001000ULL, 0x0180100080A0010AULL, 0x8880041000800800ULL,
    0x1200100201200804ULL, 0x0200020004011008ULL, 0x2180010000800600ULL, 0x0200005088210204ULL,
    0x0400800040008021ULL, 0x0400400020005000ULL, 0x8240801000200080ULL, 0x8611001004200900ULL,
    0x008180800C001800ULL, 0x0100800200800400ULL, 0x0A02000102000408ULL, 0x8020802300104280ULL,
    0x0080004000402000ULL, 0xE010104000402000ULL, 0x0800808010002000ULL, 0xA280210008100100ULL,
    0x0001818014000800ULL, 0xA002010100080400ULL, 0x0080240001020870ULL, 0x0001020004048845ULL,
    0x0081826280004004ULL, 0x2020810900284000ULL, 0x0200100080802000ULL, 0x0200080080100080ULL,
    0x8083080100100500ULL, 0x4406000901000400ULL, 0x0005020080800100ULL, 0x0090204200008114ULL,
    0x0010400094800420ULL, 0x0900804000802002ULL, 0x0201001841002000ULL, 0x4100080080801000ULL,
    0x4540040080800800ULL, 0x0002001004040020ULL, 0x0281195814001002ULL, 0x1240800040800100ULL,
    0x0880042000524004ULL, 0x02C080410206002CULL, 0x0801200241050010ULL, 0x8400080010008080ULL,
    0x0008000500090010ULL, 0x0082009084020008ULL, 0x4012000108020004ULL, 0x9000104D08860004ULL,
    0x2004204114800100ULL, 0x0148802112400300ULL, 0x0202842000100880ULL, 0x001B080080900080ULL,
    0x001A002008100600ULL, 0x0004008004020080ULL, 0x5181000600040300ULL, 0x0000044401128A00ULL,
    0x8044110480002441ULL, 0x2008110084402202ULL, 0x90806005090010C1ULL, 0x000420310A004A42ULL,
    0x0023001004020801ULL, 0x0882001008040102ULL, 0x000230088118020CULL, 0x0000019025040042ULL,
};

constexpr std::array<Bitboard, 64> BishopMagics{
    0x0045010808008680ULL, 0x2002080204004898ULL, 0x0210009A10400006ULL, 0x0824050200810200ULL,
    0x0006061105004090ULL, 0x00010108C0000000ULL, 0x0814040282104004ULL, 0x0012012201106800ULL,
    0x10823014100C1040ULL, 0x0080C2088802808CULL, 0x0281108410404000ULL, 0x0101212041826200ULL,
    0x0020141028221058ULL, 0x2201020202200202ULL, 0x000082A801482000ULL, 0x0000008401411044ULL,
    0x0007103014300404ULL, 0x0002091110010100ULL, 0x42140012040C0808ULL, 0x0800808802004020ULL,
    0x90C4004210140000ULL, 0x0800200900A01000ULL, 0x00D0400201108810ULL, 0x80820183814412A0ULL,
    0x00A01008202202B4ULL, 0x01C2021A09500402ULL, 0x0084440208042400ULL, 0x800400400C090100ULL,
    0xBA10040010802100ULL, 0xD182009006005000ULL, 0x5011021001009004ULL, 0x0020420200510400ULL,
    0x0292104000468800ULL, 0x00043009091C0500ULL, 0x0280441000020025ULL, 0x0042820080080080ULL,
    0x0440101010010040ULL, 0x1000900100808080ULL, 0x0108108120089800ULL, 0x0044010200012682ULL,
    0xC002500420900400ULL, 0x0040482210710800ULL, 0x0002060024000200ULL, 0x0281020A44000800ULL,
    0xA0021200A4000200ULL, 0x0001301000840840ULL, 0x2868500108444220ULL, 0x0004111041000200ULL,
    0x8044020842080200ULL, 0x0000220104210200ULL, 0x0000021201044000ULL, 0x0000280884040028ULL,
    0x4012114010858003ULL, 0x0000081004082B88ULL, 0x3892700508208002ULL, 0x00220A041B060400ULL,
    0x0812020284014881ULL, 0x010434A282103100ULL, 0x0490400824020800ULL, 0x4A20002C00208800ULL,
    0x000000A011020200ULL, 0x4002940A02482202ULL, 0x5100100202140406ULL, 0x02102000840540C1ULL,
};

// Sets up one square's magic and fills its slice of the shared table,
// visiting every subset of the relevant occupancy.
std::uint32_t fillSquare(Magic& magic, Bitboard magicNumber, std::uint32_t offset,
                         Bitboard* attacks, Square s,
                         const std::array<std::array<int, 2>, 4>& directions) {
    magic.mask = relevantMask(s, directions);
    magic.magic = magicNumber;
    magic.shift = static_cast<std::uint32_t>(64 - popCount(magic.mask));
    magic.offset = offset;
    Bitboard subset = 0;
    do {
        attacks[magic.index(subset)] = walkRays(s, subset, directions);
        subset = (subset - magic.mask) & magic.mask;
    } while (subset);
    return offset + (1u << popCount(magic.mask));
}

}  // namespace

constinit const SquarePairTable Between = buildBetween();
constinit const SquarePairTable Line = buildLine();
constinit const std::array<Bitboard, 64> RookRays = rayTable(RookDirections);
constinit const std::array<Bitboard, 64> BishopRays = rayTable(BishopDirections);

SliderTables::SliderTables() {
    std::uint32_t offset = 0;
    for (Square s = 0; s < 64; ++s)
        offset = fillSquare(rook[s], RookMagics[s], offset, attacks.data(), s, RookDirections);
    for (Square s = 0; s < 64; ++s)
        offset =
            fillSquare(bishop[s], BishopMagics[s], offset, attacks.data(), s, BishopDirections);
}

// Built ahead of every ordinary static object, so that boards constructed
// during static initialisation elsewhere can already generate moves.
[[gnu::init_priority(101)]] const SliderTables Sliders;

}  // namespace chess
