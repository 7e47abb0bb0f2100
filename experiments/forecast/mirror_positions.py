#!/usr/bin/env python3
"""Writes the colour-mirrored twin of every FEN in a file.

The twin has the board flipped top to bottom with the colours swapped, the
other side to move, and castling rights and the en-passant square mirrored:
the same chess problem, so anything computed from the position alone
(evaluation, concepts, the forecast drift) is the same for both, while the
search meets its moves in another generation order.

    experiments/forecast/mirror_positions.py IN.fen OUT.fen

Lines starting with '#' and empty lines are copied as they are.
"""
import sys


def mirror(fen: str) -> str:
    fields = fen.split()
    if len(fields) < 4:
        raise ValueError(f"not a FEN: {fen!r}")
    board = "/".join(reversed(fields[0].split("/"))).swapcase()
    side = "b" if fields[1] == "w" else "w"
    castling = fields[2]
    if castling != "-":
        castling = "".join(sorted(castling.swapcase(), key="KQkq".index))
    ep = fields[3]
    if ep != "-":
        ep = ep[0] + {"3": "6", "6": "3"}[ep[1]]
    return " ".join([board, side, castling, ep] + fields[4:])


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: mirror_positions.py IN.fen OUT.fen", file=sys.stderr)
        return 2
    with open(sys.argv[1]) as source, open(sys.argv[2], "w") as out:
        for line in source:
            text = line.strip()
            if not text or text.startswith("#"):
                out.write(line)
            else:
                out.write(mirror(text) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
