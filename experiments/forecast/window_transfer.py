#!/usr/bin/env python3
"""How much of a position's cheapest aspiration window is the position's own.

Takes two sets of per-position node counts (quillorn_window_check
--per-position, one CSV per fixed window) for the same positions searched
two ways: for instance the positions and their colour-mirrored twins
(experiments/forecast/mirror_positions.py), which are the same chess problem to
anything that reads the position alone. Prints, for each set, the nodes of
each fixed window and of choosing the cheapest window per position, and the
nodes of set B when each position gets the window that was cheapest in set
A (and the other way round).

The two sets also split each position's log node ratios (20 and 60 against
40) into a part the twins share and a part each search adds on its own
(covariances across and within the sets); drawing positions from that
Gaussian model estimates what a predictor that knew some share of the
shared part would save; knowing all of it is the ceiling for any choice
made from the position alone.

    experiments/forecast/window_transfer.py A_PREFIX B_PREFIX

reads A_PREFIX-20.csv, -40.csv, -60.csv and the same for B_PREFIX.
"""
import math
import random
import sys

WINDOWS = (20, 40, 60)


def load(prefix):
    counts = {}
    for window in WINDOWS:
        with open(f"{prefix}-{window}.csv") as source:
            for line in source:
                index, _, _, _, nodes = line.strip().split(",")
                counts.setdefault(int(index), {})[window] = int(nodes)
    return counts


def total(counts, choice):
    return sum(counts[i][choice(i)] for i in counts)


def cheapest(counts, i):
    return min(WINDOWS, key=counts[i].get)


def describe(name, counts):
    fixed = {w: total(counts, lambda i, w=w: w) for w in WINDOWS}
    best = min(fixed.values())
    oracle = total(counts, lambda i: cheapest(counts, i))
    ratios = " / ".join(f"{fixed[w] / best:.4f}" for w in WINDOWS)
    print(f"{name}: {len(counts)} positions; fixed 20/40/60 x best {ratios} "
          f"(best {best:,}); cheapest per position {oracle / best:.4f}")
    return best


def correlation(xs, ys):
    n = len(xs)
    mx, my = sum(xs) / n, sum(ys) / n
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    return sxy / math.sqrt(sxx * syy)


def log_ratios(counts, order):
    return [(math.log(counts[i][20] / counts[i][40]), math.log(counts[i][60] / counts[i][40]))
            for i in order]


def covariance(xs, ys):
    mx = [sum(x[k] for x in xs) / len(xs) for k in range(2)]
    my = [sum(y[k] for y in ys) / len(ys) for k in range(2)]
    return [[sum((x[p] - mx[p]) * (y[q] - my[q]) for x, y in zip(xs, ys)) / len(xs)
             for q in range(2)] for p in range(2)]


def cholesky(m):
    l00 = math.sqrt(m[0][0])
    l10 = m[1][0] / l00
    return l00, l10, math.sqrt(max(m[1][1] - l10 * l10, 0.0))


def draw(rng, mean, factor):
    z1, z2 = rng.gauss(0, 1), rng.gauss(0, 1)
    return mean[0] + factor[0] * z1, mean[1] + factor[1] * z1 + factor[2] * z2


def split_variance(a, b):
    """Mean, shared and own covariance of the two sets' log node ratios."""
    order = sorted(a)
    ra, rb = log_ratios(a, order), log_ratios(b, order)
    mean = [sum(x[k] + y[k] for x, y in zip(ra, rb)) / (2 * len(order)) for k in range(2)]
    across = covariance(ra, rb)
    shared = [[(across[p][q] + across[q][p]) / 2 for q in range(2)] for p in range(2)]
    within = [[(u + v) / 2 for u, v in zip(ru, rv)]
              for ru, rv in zip(covariance(ra, ra), covariance(rb, rb))]
    own = [[within[p][q] - shared[p][q] for q in range(2)] for p in range(2)]
    return mean, shared, own, [(a[i][40] + b[i][40]) / 2 for i in order]


def known_part_savings(model, known, draws=60, seed=1):
    """Nodes x the best fixed window of a predictor that knows the given share
    of the shared part and picks the window of least expected nodes."""
    mean, shared, own, size = model
    scaled = lambda m, f: [[f * x + 1e-12 for x in row] for row in m]
    known_factor = cholesky(scaled(shared, known))
    unknown_factor = cholesky(scaled(shared, 1 - known))
    own_factor = cholesky(own)
    spread = [(1 - known) * shared[k][k] + own[k][k] for k in range(2)]
    rng = random.Random(seed)
    fixed, chosen = [0.0, 0.0, 0.0], 0.0
    for _ in range(draws):
        for nodes40 in size:
            seen = draw(rng, mean, known_factor)
            unseen = draw(rng, (0.0, 0.0), unknown_factor)
            noise = draw(rng, (0.0, 0.0), own_factor)
            cost = (nodes40 * math.exp(seen[0] + unseen[0] + noise[0]), nodes40,
                    nodes40 * math.exp(seen[1] + unseen[1] + noise[1]))
            expected = (math.exp(seen[0] + spread[0] / 2), 1.0, math.exp(seen[1] + spread[1] / 2))
            chosen += cost[min(range(3), key=expected.__getitem__)]
            fixed = [f + c for f, c in zip(fixed, cost)]
    return chosen / min(fixed)


def main():
    if len(sys.argv) != 3:
        print("usage: window_transfer.py A_PREFIX B_PREFIX", file=sys.stderr)
        return 2
    a, b = load(sys.argv[1]), load(sys.argv[2])
    if a.keys() != b.keys():
        print("window_transfer.py: the two sets hold different positions", file=sys.stderr)
        return 1
    best_a = describe("A", a)
    best_b = describe("B", b)
    for name, source, target, best in (("A -> B", a, b, best_b), ("B -> A", b, a, best_a)):
        moved = total(target, lambda i: cheapest(source, i))
        print(f"{name}: each position with the window cheapest in the other set: "
              f"{moved / best:.4f} x the best fixed window")
    agree = sum(cheapest(a, i) == cheapest(b, i) for i in a)
    print(f"same cheapest window in both sets: {agree}/{len(a)} (chance about 1/3)")
    for lo, hi in ((20, 60), (20, 40), (40, 60)):
        xs = [math.log(a[i][lo] / a[i][hi]) for i in a]
        ys = [math.log(b[i][lo] / b[i][hi]) for i in a]
        print(f"log(nodes {lo} / nodes {hi}): correlation between the sets {correlation(xs, ys):.3f}")
    model = split_variance(a, b)
    _, shared, own, _ = model
    print(f"shared part of the log ratios: variance {shared[0][0]:.4f} (20/40), "
          f"{shared[1][1]:.4f} (60/40); each search's own part {own[0][0]:.4f}, {own[1][1]:.4f}")
    for known in (0.25, 0.5, 0.75, 1.0):
        print(f"model: a predictor that knows {known:.0%} of the shared part: "
              f"{known_part_savings(model, known):.4f} x the best fixed window")
    return 0


if __name__ == "__main__":
    sys.exit(main())
