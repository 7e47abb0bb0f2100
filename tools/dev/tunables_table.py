#!/usr/bin/env python3
"""Writes the table of the selective search's tunables into search/README.md.

    tools/dev/tunables_table.py          # rewrites the table from search/tunables.h

The table sits between the two marker lines of search/README.md; a test
(tests/search/tunables_table_test.cpp) checks that it matches the compiled
defaults, so run this after changing a tunable.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
BEGIN = "<!-- tunables table: written by tools/dev/tunables_table.py -->"
END = "<!-- end of the tunables table -->"
ROW = re.compile(r"^\s*TUNABLE\((\w+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+)\),", re.M)


def table(header_text):
    lines = ["| tunable | default | range | step |", "|---|---|---|---|"]
    for name, value, low, high, step in ROW.findall(header_text):
        lines.append(f"| `{name}` | {value} | {low}..{high} | {step} |")
    return "\n".join(lines)


def main():
    if len(sys.argv) > 1:
        print(__doc__.strip(), file=sys.stderr)
        return 0 if sys.argv[1] in ("-h", "--help") else 2
    readme = ROOT / "search" / "README.md"
    text = readme.read_text()
    if BEGIN not in text or END not in text:
        print(f"tunables_table.py: {readme} has no table markers", file=sys.stderr)
        return 1
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    rows = table((ROOT / "search" / "tunables.h").read_text())
    readme.write_text(f"{head}{BEGIN}\n{rows}\n{END}{tail}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
