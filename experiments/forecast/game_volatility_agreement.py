#!/usr/bin/env python3
"""How well the game-volatility target agrees with the iteration-volatility labels.

quillorn_volatility labels a position by how much its depth-1..D search moves
between iterations; quillorn_train eval --game-volatility K labels it by how
far its own game's searched score moves over the next K moves. For every
labelled position this finds its game in the self-play data and prints the
Pearson correlation of the two targets for several K, with the later plies of
the same side to move only ("even") or all of them ("all"): once on the
positions with 2K later plies, once on those with 32 (the same positions for
every K). No network is involved: it ranks the targets before any training.

    experiments/forecast/game_volatility_agreement.py LABELS[,...] DATA_FOLDER

LABELS are quillorn_volatility files made from the shard-*.bin files of
DATA_FOLDER. The targets are those of the trainer: log(1 + m / 16), scores
clipped to +-1000 cp, m the mean move (iterations 4..D; plies t + j).
"""
import glob
import math
import struct
import sys

CLIP = 1000
UNIT = 16.0
FIRST_WINDOWED_DEPTH = 4
UNFINISHED = -32768
SETTINGS = [(k, False) for k in (1, 2, 3, 4, 6, 8, 16)] + [(k, True) for k in (1, 2, 4, 8)]
LONGEST = 32


def clip(score):
    return max(-CLIP, min(CLIP, score))


def iteration_labels(paths):
    """(game, ply, target) of every record searched to the file's depth."""
    labels = []
    for path in paths:
        data = open(path, "rb").read()
        depth = struct.unpack_from("<I", data, 8)[0]
        for at in range(32, len(data) - 63, 64):
            info, game = struct.unpack_from("<HI", data, at + 26)
            scores = struct.unpack_from("<16h", data, at + 32)[:depth]
            if UNFINISHED in scores:
                continue
            s = [clip(v) for v in scores]
            moves = [abs(s[d - 1] - s[d - 2]) for d in range(FIRST_WINDOWED_DEPTH, depth + 1)]
            labels.append((game, info & 1023, math.log1p(sum(moves) / len(moves) / UNIT)))
    return labels


def game_scores(folder, games):
    """game id -> (first ply, scores by ply) for the games asked for."""
    found = {}
    for path in sorted(glob.glob(f"{folder}/shard-*.bin")):
        data = open(path, "rb").read()
        for score, info, game in struct.iter_unpack("<24xhHI", data):
            if game in games:
                found.setdefault(game, (info & 1023, []))[1].append(score)
    return found


def game_target(scores, i, moves, every_ply):
    now = clip(scores[i])
    plies = range(1 if every_ply else 2, 2 * moves + 1, 1 if every_ply else 2)
    total = sum(abs(clip(scores[i + j]) * (1 if j % 2 == 0 else -1) - now) for j in plies)
    return math.log1p(total / len(plies) / UNIT)


def correlation(pairs):
    n = len(pairs)
    mx = sum(x for x, _ in pairs) / n
    my = sum(y for _, y in pairs) / n
    sxy = sum((x - mx) * (y - my) for x, y in pairs)
    sxx = sum((x - mx) ** 2 for x, _ in pairs)
    syy = sum((y - my) ** 2 for _, y in pairs)
    return sxy / math.sqrt(sxx * syy)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip())
    labels = iteration_labels(argv[1].split(","))
    games = game_scores(argv[2], {game for game, _, _ in labels})
    # (scores, index of the labelled ply, iteration target); the records of a
    # game are consecutive plies from its first.
    placed = [(games[g][1], ply - games[g][0], t) for g, ply, t in labels if g in games]
    longest = [p for p in placed if p[1] + LONGEST < len(p[0])]
    print(f"labelled positions {len(labels)}, in the data {len(placed)}, "
          f"with {LONGEST} later plies {len(longest)}")
    for moves, every_ply in SETTINGS:
        own = [(game_target(s, i, moves, every_ply), t)
               for s, i, t in placed if i + 2 * moves < len(s)]
        common = [(game_target(s, i, moves, every_ply), t) for s, i, t in longest]
        print(f"K {moves:2d} {'all ' if every_ply else 'even'}: {len(own)} positions "
              f"r {correlation(own):.3f} | the {len(common)} r {correlation(common):.3f}")


if __name__ == "__main__":
    main(sys.argv)
