#!/usr/bin/env python3
"""Writes data/TEXT/PLANET.TXT: the planet names the client shows by planet
number, one per line, LF line ends. Deterministic: the same list on every run.
The names are made of syllables of our own, plain ASCII, so the one file reads
the same in every code page the client uses."""
import os
import sys

COUNT = 12000
FIRST = ["Ar", "Bel", "Cor", "Dra", "El", "Fen", "Gal", "Hel", "Ix", "Jor", "Kal", "Lor", "Mar", "Nor",
         "Or", "Pel", "Quin", "Ros", "Sel", "Tor", "Ul", "Vel", "Wen", "Xan", "Yor", "Zan"]
MIDDLE = ["a", "e", "i", "o", "u", "ae", "io", "ea", "ou", "y"]
LAST = ["dor", "lis", "nar", "ron", "thos", "via", "mir", "gon", "ria", "tan", "pus", "lex", "dra", "nis",
        "vos", "ka", "rul", "sen", "tis", "mon"]
SUFFIX = ["", " Prime", " Minor", " Major", " II", " III", " IV", " V"]


def names():
    seen = set()
    # A fixed linear walk through the combinations spreads the first letters.
    total = len(FIRST) * len(MIDDLE) * len(LAST) * len(SUFFIX)
    step = 7919  # prime, coprime with the total
    assert total >= COUNT
    i = 0
    while len(seen) < COUNT:
        k = (i * step) % total
        i += 1
        f, k = FIRST[k % len(FIRST)], k // len(FIRST)
        m, k = MIDDLE[k % len(MIDDLE)], k // len(MIDDLE)
        l, k = LAST[k % len(LAST)], k // len(LAST)
        s = SUFFIX[k % len(SUFFIX)]
        name = f + m + l + s
        if name not in seen:
            seen.add(name)
            yield name


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "TEXT", "PLANET.TXT")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        for name in names():
            f.write(name + "\n")


if __name__ == "__main__":
    main()
