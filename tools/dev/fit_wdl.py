#!/usr/bin/env python3
"""Fits the win/draw/loss model of UCI_ShowWDL to self-play records.

    tools/dev/fit_wdl.py SHARD.bin [SHARD.bin ...]

Each 32-byte record (tools/selfplay/training_record.h) gives the search score
from the side to move's view, the pieces and the game's result. The model:

    win  = 1 / (1 + exp(-(score - a) / b))
    loss = 1 / (1 + exp(-(-score - a) / b))
    draw = 1 - win - loss

with a = a0 + a1 * m and b = b0 + b1 * m, m the material on the board
(pawn 1, knight and bishop 3, rook 5, queen 9, both sides, at most 78). The
four numbers are fitted by maximum likelihood (gradient ascent on the counts
of results per score and material cell) on positions without a mate score;
the script prints them, the log-likelihood per position against a model that
ignores material, and a table of predicted against observed results.
"""
import math
import struct
import sys

VALUES = [1, 3, 3, 5, 9, 0]  # pawn .. king
SCORE_CAP = 3000
CELL_CP = 20


def records(path):
    with open(path, "rb") as f:
        data = f.read()
    for off in range(0, len(data) - 31, 32):
        occupancy, pieces, score, info, _game = struct.unpack_from("<Q16shHI", data, off)
        yield occupancy, pieces, score, info


def material(occupancy, pieces):
    total = 0
    for k in range(bin(occupancy).count("1")):
        code = (pieces[k // 2] >> (4 * (k % 2))) & 15
        total += VALUES[code % 6]
    return min(total, 78)


def cells(paths):
    counts = {}  # (score cell, material) -> [losses, draws, wins] for the side to move
    for path in paths:
        for occupancy, pieces, score, info in records(path):
            if abs(score) >= SCORE_CAP:
                continue
            side = (info >> 10) & 1
            white_result = (info >> 12) & 3  # 0 black wins, 1 draw, 2 white wins
            result = white_result if side == 0 else 2 - white_result
            key = (round(score / CELL_CP) * CELL_CP, material(occupancy, pieces))
            counts.setdefault(key, [0, 0, 0])[result] += 1
    return counts


def probabilities(params, score, m):
    a0, a1, b0, b1 = params
    a = a0 + a1 * m
    b = max(b0 + b1 * m, 1.0)
    win = 1 / (1 + math.exp(-(score - a) / b))
    loss = 1 / (1 + math.exp(-(-score - a) / b))
    return loss, max(1 - win - loss, 1e-9), win


def log_likelihood(params, counts):
    total = 0.0
    n = 0
    for (score, m), c in counts.items():
        p = probabilities(params, score, m)
        for k in range(3):
            if c[k]:
                total += c[k] * math.log(max(p[k], 1e-12))
                n += c[k]
    return total / n


def fit(counts, params, free):
    step = [20.0, 0.5, 20.0, 0.5]
    best = log_likelihood(params, counts)
    for _ in range(60):
        improved = False
        for i in free:
            for direction in (1, -1):
                trial = list(params)
                trial[i] += direction * step[i]
                value = log_likelihood(trial, counts)
                if value > best:
                    best, params, improved = value, trial, True
                    break
        if not improved:
            step = [s / 2 for s in step]
            if max(step) < 1e-3:
                break
    return params, best


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    counts = cells(sys.argv[1:])
    positions = sum(sum(c) for c in counts.values())
    flat, flat_ll = fit(counts, [100.0, 0.0, 150.0, 0.0], [0, 2])
    params, ll = fit(counts, [flat[0], 0.0, flat[2], 0.0], [0, 1, 2, 3])
    print(f"positions {positions}")
    print(f"without material: a {flat[0]:.1f} b {flat[2]:.1f}, log-likelihood {flat_ll:.5f}")
    print(f"a0 {params[0]:.2f} a1 {params[1]:.3f} b0 {params[2]:.2f} b1 {params[3]:.3f}, "
          f"log-likelihood {ll:.5f}")
    print("score  material  predicted W/D/L  observed W/D/L  positions")
    for score in (-300, -100, 0, 100, 300):
        for lo, hi in ((10, 30), (30, 60), (60, 79)):
            c = [0, 0, 0]
            predicted = [0.0, 0.0, 0.0]
            for (s, m), k in counts.items():
                if abs(s - score) <= 20 and lo <= m < hi:
                    p = probabilities(params, s, m)
                    for i in range(3):
                        c[i] += k[i]
                        predicted[i] += p[i] * sum(k)
            n = sum(c)
            if n < 200:
                continue
            print(f"{score:5d}  {lo:2d}-{hi - 1:2d}     "
                  f"{predicted[2] / n:.2f}/{predicted[1] / n:.2f}/{predicted[0] / n:.2f}  "
                  f"    {c[2] / n:.2f}/{c[1] / n:.2f}/{c[0] / n:.2f}  {n:9d}")


if __name__ == "__main__":
    main()
