#!/usr/bin/env python3
"""Fails when a pattern of the web build's never-wait list (the functions left out of Asyncify's
instrumentation) names no function of the program: a pattern left behind by a rename would
silently instrument what it was meant to spare.

    check_never_wait.py NM PATTERNS OBJECT...

PATTERNS is the list as CMake joins it (';' between patterns); '*' stands for any characters,
as in Asyncify's own lists. The names are the objects' symbols, defined or used, demangled."""
import fnmatch
import subprocess
import sys


def main():
    nm, patterns, objects = sys.argv[1], sys.argv[2].split(";"), sys.argv[3:]
    out = subprocess.run([nm, "-C", *objects], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        # "ADDRESS TYPE NAME", or "TYPE NAME" for a symbol only used; "FILE:" heads each object.
        parts = line.split(None, 2)
        if len(parts) == 3 and len(parts[1]) == 1:
            names.add(parts[2])
        elif len(parts) >= 2 and len(parts[0]) == 1:
            names.add(line.split(None, 1)[1])
    stale = [p for p in patterns if p and not any(fnmatch.fnmatchcase(n, p) for n in names)]
    for p in stale:
        print(f"never-wait list: {p!r} names no function of the program", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
