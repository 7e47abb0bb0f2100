#!/usr/bin/env python3
"""Measures how close self-play labels at a given node budget come to a deep
search: samples quiet positions from a self-play file, scores each with the
engine at several node budgets and at a reference budget, and prints the
mean squared error in win-probability space (sigmoid(cp / 400)) and the
cost per position of every budget.

  tools/selfplay/label_budget.py --engine build/uci/quillorn --data sample.bin \
      --positions 400 --budgets 2500,5000,10000,20000,40000 --reference 1000000 --workers 5

A budget or reference is NODES, or NODES:OPTION=VALUE[:OPTION=VALUE...] to
search with those UCI options set (every other search gets their defaults);
several references give one error column each, and their mean in
win-probability space one more. The budget "stored" is the
score the file holds, the label self-play wrote (its cost is in the
generator's log):

  --budgets "stored,10000,5000:Selective Search=true" \
      --reference "2000000:Selective Search=true,2000000"
"""
import argparse
import math
import os
import random
import re
import struct
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

PIECES = "PNBRQKpnbrqk"


def records(path):
    data = open(path, "rb").read()
    for off in range(0, len(data) - len(data) % 32, 32):
        yield struct.unpack_from("<Q16shHI", data, off)


def to_fen(occupancy, pieces, info):
    board = [None] * 64
    index = 0
    for sq in range(64):
        if occupancy >> sq & 1:
            code = pieces[index // 2] >> (4 * (index % 2)) & 15
            board[sq] = PIECES[code]
            index += 1
    rows = []
    for rank in range(7, -1, -1):
        row, empty = "", 0
        for file in range(8):
            p = board[rank * 8 + file]
            if p is None:
                empty += 1
            else:
                row += (str(empty) if empty else "") + p
                empty = 0
        rows.append(row + (str(empty) if empty else ""))
    side = "b" if info >> 10 & 1 else "w"
    return "/".join(rows) + f" {side} - - 0 1"


class Engine:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.send("uci")
        self.options = self.defaults(self.wait("uciok"))

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def wait(self, prefix):
        lines = []
        for line in self.p.stdout:
            lines.append(line)
            if line.startswith(prefix):
                return lines
        raise RuntimeError("engine closed")

    def defaults(self, lines):
        # "option name NAME type KIND default VALUE" -> {NAME: VALUE}
        found = {}
        for line in lines:
            m = re.match(r"option name (.+?) type \S+ default (\S*)", line)
            if m:
                found[m.group(1)] = m.group(2)
        return found

    def score(self, fen, search, options):
        """Score of fen by search (nodes, {option: value}); options lists every
        option any search sets, with its default. Returns (cp, seconds), where
        seconds leaves out the table clearing of ucinewgame."""
        nodes, own = search
        for name, default in options.items():
            self.send(f"setoption name {name} value {own.get(name, default)}")
        self.send("ucinewgame")
        self.send("isready")
        self.wait("readyok")
        start = time.perf_counter()
        self.send("position fen " + fen)
        self.send(f"go nodes {nodes}")
        score = None
        for line in self.wait("bestmove"):
            words = line.split()
            if "score" in words:
                i = words.index("score")
                kind, value = words[i + 1], int(words[i + 2])
                score = value if kind == "cp" else (3000 if value > 0 else -3000)
        seconds = time.perf_counter() - start
        # A budget too small to finish depth 1 reports no score.
        return (None if score is None else max(-3000, min(3000, score))), seconds

    def close(self):
        self.send("quit")
        self.p.wait()


def win_probability(cp):
    return 1.0 / (1.0 + math.exp(-cp / 400.0))


def parse_search(text):
    """NODES[:OPTION=VALUE...] -> (nodes, {option: value})."""
    nodes, *settings = text.strip().split(":")
    own = {}
    for setting in settings:
        name, sep, value = setting.partition("=")
        if not sep:
            raise SystemExit(f"label_budget.py: '{setting}' in '{text}' is not OPTION=VALUE")
        own[name.strip()] = value.strip()
    return int(nodes), own


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--positions", type=int, default=400)
    ap.add_argument("--budgets", default="2500,5000,10000,20000,40000")
    ap.add_argument("--reference", default="1000000")
    ap.add_argument("--workers", type=int, default=os.cpu_count())
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    budgets = [b.strip() for b in args.budgets.split(",")]
    references = [r.strip() for r in args.reference.split(",")]
    searches = {text: parse_search(text) for text in budgets + references if text != "stored"}

    quiet = [r for r in records(args.data) if r[3] >> 11 & 1]  # the quiet bit of info
    random.Random(args.seed).shuffle(quiet)
    sample = [(to_fen(occ, pcs, info), score) for occ, pcs, score, info, _ in quiet[: args.positions]]

    def work(chunk):
        engine = Engine(args.engine)
        used = {name for _, own in searches.values() for name in own}
        unknown = used - engine.options.keys()
        if unknown:
            engine.close()
            raise SystemExit(f"label_budget.py: the engine has no option {sorted(unknown)}")
        options = {name: engine.options[name] for name in used}
        rows = []
        for fen, stored in chunk:
            row = {text: engine.score(fen, search, options) for text, search in searches.items()}
            row["stored"] = (stored, 0.0)
            rows.append(row)
        engine.close()
        return rows

    chunks = [sample[i :: args.workers] for i in range(args.workers)]
    with ThreadPoolExecutor(args.workers) as pool:
        rows = [row for part in pool.map(work, chunks) for row in part]
    rows = [r for r in rows if all(v[0] is not None for v in r.values())]
    columns = list(references)
    if len(references) > 1:
        # Each search tends to agree with its own deep version; the mean of the
        # references in win-probability space favours none of them.
        for r in rows:
            p = sum(win_probability(r[ref][0]) for ref in references) / len(references)
            r["mean"] = (400.0 * math.log(p / (1.0 - p)), 0.0)
        columns.append("mean")

    def squares(a, b):
        return [(win_probability(r[a][0]) - win_probability(r[b][0])) ** 2 for r in rows]

    def mse(a, b):
        return sum(squares(a, b)) / len(rows)

    def error(a, b):
        # The mean squared error with its standard error over the positions.
        e = squares(a, b)
        m = sum(e) / len(e)
        se = math.sqrt(sum((x - m) ** 2 for x in e) / (len(e) - 1) / len(e)) if len(e) > 1 else 0.0
        return f"{m:.5f}±{se:.5f}"

    def cp(a, b):
        return sum(abs(r[a][0] - r[b][0]) for r in rows) / len(rows)

    print(f"{len(rows)} quiet positions; references: " + "; ".join(
        f"[{k}] {ref} ({sum(r[ref][1] for r in rows) / len(rows):.3f} s/position, "
        f"mean |cp| {sum(abs(r[ref][0]) for r in rows) / len(rows):.0f})"
        for k, ref in enumerate(columns)))
    for k, a in enumerate(references):
        for b in references[k + 1 :]:
            print(f"references {a} and {b}: mse {mse(a, b):.5f}, mean |cp diff| {cp(a, b):.1f}")
    print("search; then per reference: mse(win prob)±standard error, mean |cp diff|; "
          "seconds/position")
    for text in budgets:
        errors = "  ".join(f"{error(text, ref)} {cp(text, ref):6.1f}" for ref in columns)
        secs = sum(r[text][1] for r in rows) / len(rows)
        print(f"{text:<32} {errors}  " + ("-" if text == "stored" else f"{secs:.4f}"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
