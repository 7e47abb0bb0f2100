#!/usr/bin/env python3
"""Rewrites the pinned lines of tests/uci/default_output_test.cpp from a binary.

For a change that is meant to alter the default search (a new net, a pruning
rule): sends each pinned position and go line to the engine in one process,
in order, waits for its bestmove, masks the nps and time fields and writes
the lines back into the test in place.

    tools/dev/pin_default_output.py build/uci/quillorn tests/uci/default_output_test.cpp
"""
import re
import subprocess
import sys

PINNED = re.compile(r'(\{"(position [^"]*)",\s*"(go [^"]*)",\s*\{\n)(.*?)(\n\s*\}\},)', re.S)


def search_lines(engine, position, go):
    engine.stdin.write(f"{position}\n{go}\n")
    engine.stdin.flush()
    lines = []
    while True:
        line = engine.stdout.readline()
        if not line:
            raise RuntimeError(f"the engine ended before bestmove after {go!r}")
        line = line.rstrip("\n")
        if not line.startswith(("info", "bestmove")):
            continue
        line = re.sub(r" nps \d+", " nps *", line)
        lines.append(re.sub(r" time \d+", " time *", line))
        if line.startswith("bestmove"):
            return lines


def main():
    if len(sys.argv) != 3:
        print("usage: pin_default_output.py ENGINE TEST.cpp", file=sys.stderr)
        return 2
    binary, test = sys.argv[1:]
    with open(test) as source:
        text = source.read()
    engine = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def repin(match):
        indent = re.match(r"\s*", match.group(4)).group(0)
        lines = search_lines(engine, match.group(2), match.group(3))
        return match.group(1) + "\n".join(f'{indent}R"({l})",' for l in lines) + match.group(5)

    text, count = PINNED.subn(repin, text)
    engine.stdin.write("quit\n")
    engine.stdin.flush()
    engine.wait()
    if count == 0:
        print(f"pin_default_output.py: no pinned searches in {test}", file=sys.stderr)
        return 1
    with open(test, "w") as out:
        out.write(text)
    print(f"{count} searches pinned")
    return 0


if __name__ == "__main__":
    sys.exit(main())
