#!/usr/bin/env python3
"""Compares Quillorn's chess960 perft with Debian's stockfish on many positions.

    tools/chess960_perft_check.py [--engine build/uci/quillorn] [--count 1500]
                                  [--depth 3] [--seed 1] [--mode sparse|games]

sparse: random positions with king and two rooks anywhere on each first rank,
few other pieces, open files and enemy sliders about, castling rights for
every rook (Shredder-FEN): the cases where castling legality is subtle.
games: random games from random chess960 start positions, every position on
the way, the moves given to both engines in king-takes-rook notation.

Positions Quillorn refuses as a bad FEN are skipped. Stops at the first
mismatch and prints the FEN and both counts; exit status 0 when all agree.
Needs the stockfish package (/usr/games/stockfish).
"""
import argparse
import random
import subprocess
import sys


class Engine:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.send("setoption name UCI_Chess960 value true")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_until(self, done):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                sys.exit("engine output ended")
            lines.append(line.strip())
            if done(lines[-1]):
                return lines


def quillorn_perft(engine, position, depth):
    """The count, or None when the position is refused. The count comes from
    the search thread, after the readyok of any isready sent behind it, so the
    position is settled first and the perft line is waited for on its own."""
    engine.send(position)
    engine.send("isready")
    lines = engine.read_until(lambda line: line == "readyok")
    if any(line.startswith("info string ERROR") for line in lines):
        return None
    engine.send(f"perft {depth}")
    line = engine.read_until(lambda line: line.startswith(("perft ", "info string ERROR")))[-1]
    if not line.startswith("perft "):
        sys.exit(f"perft failed: {line}")
    return int(line.split()[1])


def stockfish_perft(engine, position, depth):
    """The total and the legal moves (from the divide lines)."""
    engine.send(position)
    engine.send(f"go perft {depth}")
    lines = engine.read_until(lambda line: line.startswith("Nodes searched"))
    divide = [line.split(": ") for line in lines[:-1] if ": " in line]
    moves = [parts[0] for parts in divide if " " not in parts[0]]
    return int(lines[-1].split()[-1]), moves


def rank_text(cells):
    text, empty = "", 0
    for cell in cells:
        if cell is None:
            empty += 1
            continue
        if empty:
            text += str(empty)
            empty = 0
        text += cell
    return text + (str(empty) if empty else "")


def sparse_position(rng):
    def first_rank():
        king = rng.randint(1, 6)
        cells = [None] * 8
        cells[king] = "K"
        cells[rng.randint(0, king - 1)] = "R"
        cells[rng.randint(king + 1, 7)] = "R"
        for f in range(8):
            if cells[f] is None and rng.random() < 0.25:
                cells[f] = rng.choice("NBQ")
        return cells

    board = [[None] * 8 for _ in range(8)]
    board[0] = first_rank()
    board[7] = [c.lower() if c else None for c in first_rank()]
    for f in range(8):
        if rng.random() < 0.5:
            board[1][f] = "P"
        if rng.random() < 0.5:
            board[6][f] = "p"
    for piece in rng.sample("rqbRQB", rng.randint(0, 3)):
        rank, file = rng.randint(2, 5), rng.randint(0, 7)
        if board[rank][file] is None:
            board[rank][file] = piece
    rights = "".join(chr(ord("A") + f) for f in range(8) if board[0][f] == "R")
    rights += "".join(chr(ord("a") + f) for f in range(8) if board[7][f] == "r")
    placement = "/".join(rank_text(board[r]) for r in range(7, -1, -1))
    return f"position fen {placement} {rng.choice('wb')} {rights} - 0 1"


def start_array(rng):
    while True:
        pieces = "".join(rng.sample("RNBQKBNR", 8))
        bishops = [i for i, c in enumerate(pieces) if c == "B"]
        rooks = [i for i, c in enumerate(pieces) if c == "R"]
        if (bishops[1] - bishops[0]) % 2 == 1 and rooks[0] < pieces.index("K") < rooks[1]:
            return pieces


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default="build/uci/quillorn")
    parser.add_argument("--count", type=int, default=1500)
    parser.add_argument("--depth", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--mode", choices=["sparse", "games"], default="sparse")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    quillorn, stockfish = Engine([args.engine]), Engine(["/usr/games/stockfish"])

    checked, game, moves, start = 0, 0, [], ""
    while checked < args.count:
        if args.mode == "sparse":
            position = sparse_position(rng)
        else:
            if not start or len(moves) > 80:
                array = start_array(rng)
                placement = f"{array.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{array}"
                start = f"position fen {placement} w KQkq - 0 1"
                moves, game = [], game + 1
            position = start + (" moves " + " ".join(moves) if moves else "")
        ours = quillorn_perft(quillorn, position, args.depth)
        if ours is None:
            if args.mode == "games":
                sys.exit(f"refused: {position}")
            continue
        theirs, legal = stockfish_perft(stockfish, position, args.depth)
        if ours != theirs:
            sys.exit(f"MISMATCH {position}\nquillorn {ours} stockfish {theirs}")
        checked += 1
        if args.mode == "games":
            if legal:
                moves.append(rng.choice(legal))
            else:
                start = ""
    print(f"{checked} positions agree at depth {args.depth}")


if __name__ == "__main__":
    main()
