#!/usr/bin/env python3
"""Averages two sets of per-position window node counts of the same positions.

A position and its colour-mirrored twin (experiments/forecast/mirror_positions.py) are
the same chess problem to anything that reads the position, but each search
adds its own noise to the node counts. Training the window predictor on the
mean of the two halves that noise at no cost in positions.

    experiments/forecast/average_window_counts.py A_PREFIX B_PREFIX OUT_PREFIX

reads A_PREFIX-20.csv, -40.csv, -60.csv and the same for B_PREFIX (lines
index,window,attempts,retries,nodes as quillorn_window_check --per-position
writes them) and writes OUT_PREFIX-20.csv, -40.csv, -60.csv in that format,
with attempts, retries and nodes the rounded means.
"""
import sys

WINDOWS = (20, 40, 60)


def rows(path):
    with open(path) as source:
        return [line.strip().split(",") for line in source if line.strip()]


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__.strip())
    first, second, out = argv[1:]
    for window in WINDOWS:
        a = rows(f"{first}-{window}.csv")
        b = rows(f"{second}-{window}.csv")
        if len(a) != len(b):
            sys.exit(f"{first}-{window}.csv has {len(a)} positions, "
                     f"{second}-{window}.csv {len(b)}")
        with open(f"{out}-{window}.csv", "w") as sink:
            for line, (x, y) in enumerate(zip(a, b)):
                if x[:2] != y[:2] or int(x[0]) != line or int(x[1]) != window:
                    sys.exit(f"line {line + 1}: {','.join(x[:2])} against {','.join(y[:2])}, "
                             f"expected {line},{window}")
                means = [round((int(p) + int(q)) / 2) for p, q in zip(x[2:], y[2:])]
                sink.write(",".join([x[0], x[1]] + [str(m) for m in means]) + "\n")


if __name__ == "__main__":
    main(sys.argv)
