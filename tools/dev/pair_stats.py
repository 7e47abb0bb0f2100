#!/usr/bin/env python3
"""Opening pairs and the pentanomial SPRT of quillorn_match PGN files.

A stopped match prints no summary, and two runs of one test (other seeds)
are judged together. This reads the PGN files the runs wrote (--pgn), pairs
games 2k - 1 and 2k of each file (the two colours of one opening), and
prints the pair counts, the score, the Elo with its interval from the pairs'
spread and the LLR of the generalised SPRT, as the match tool computes them.

    tools/dev/pair_stats.py --engine1 ./new --elo0 0 --elo1 5 run1.pgn run2.pgn

--engine1 is a part of engine 1's name as the PGN spells it.
"""
import argparse
import math
import re
import sys

PAIR_SCORES = [0.0, 0.25, 0.5, 0.75, 1.0]
POINTS = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}


def games_of(path, engine1):
    """Engine 1's points by round number."""
    text = open(path, encoding="utf-8").read()
    points = {}
    for header in re.findall(r"(?:\[[^\]]*\]\s*)+", text):
        tags = dict(re.findall(r'\[(\w+) "([^"]*)"\]', header))
        if "Round" not in tags or tags.get("Result") not in POINTS:
            continue
        white_points = POINTS[tags["Result"]]
        points[int(tags["Round"])] = white_points if engine1 in tags["White"] else 1 - white_points
    return points


def pair_counts(paths, engine1):
    counts = [0] * 5
    for path in paths:
        points = games_of(path, engine1)
        for game, first in points.items():
            if game % 2 == 1 and game + 1 in points:
                counts[int(round(2 * (first + points[game + 1])))] += 1
    return counts


def score_from_elo(elo):
    return 1 / (1 + 10 ** (-elo / 400))


def elo_from_score(score):
    return -400 * math.log10(1 / score - 1)


def constrained_log_likelihood(counts, mean):
    """Best log-likelihood with expected score `mean`, less that of the counts' own frequencies."""
    def slope(lam):
        return -sum(c * (x - mean) / (1 + lam * (x - mean)) for c, x in zip(counts, PAIR_SCORES) if c)
    lo, hi = -1 / (1 - mean), 1 / mean
    for _ in range(200):
        mid = (lo + hi) / 2
        if slope(mid) < 0:
            lo = mid
        else:
            hi = mid
    lam = (lo + hi) / 2
    return -sum(c * math.log(1 + lam * (x - mean)) for c, x in zip(counts, PAIR_SCORES) if c)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine1", required=True)
    parser.add_argument("--elo0", type=float, default=0.0)
    parser.add_argument("--elo1", type=float, default=5.0)
    parser.add_argument("--alpha", type=float, default=0.05)
    parser.add_argument("--beta", type=float, default=0.05)
    parser.add_argument("pgn", nargs="+")
    args = parser.parse_args()

    counts = pair_counts(args.pgn, args.engine1)
    n = sum(counts)
    if n == 0:
        sys.exit("pair_stats.py: no complete pair in the files")
    s = sum(c * x for c, x in zip(counts, PAIR_SCORES)) / n
    variance = sum(c * (x - s) ** 2 for c, x in zip(counts, PAIR_SCORES)) / n
    margin = 1.959963984540054 * math.sqrt(variance / n)
    llr = constrained_log_likelihood(counts, score_from_elo(args.elo1)) - constrained_log_likelihood(
        counts, score_from_elo(args.elo0))
    lower, upper = math.log(args.beta / (1 - args.alpha)), math.log((1 - args.beta) / args.alpha)
    verdict = "H1 accepted" if llr >= upper else "H0 accepted" if llr <= lower else "continue"
    print(f"pairs {'-'.join(map(str, counts))} ({n} pairs, {2 * n} games), score {100 * s:.1f}%")
    if 0 < s - margin and s + margin < 1:
        print(f"Elo {elo_from_score(s):+.1f} (95%: {elo_from_score(s - margin):+.1f} to {elo_from_score(s + margin):+.1f})")
    print(f"SPRT (pentanomial, elo0 {args.elo0}, elo1 {args.elo1}): LLR {llr:.2f} [{lower:.2f}, {upper:.2f}] {verdict}")


if __name__ == "__main__":
    main()
